// What a file dropped on the window is: a project to open, an image to take as the logo, or
// nothing the window takes.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

class QMimeData;

namespace kelm {

struct DroppedFile {
  enum class Kind { project, image };
  Kind kind;
  std::filesystem::path path;
};

// The one local file of `mime` by its extension (.kelm and .json projects; .png, .jpg and .jpeg
// images), or none for several files, a remote address or another kind of file.
std::optional<DroppedFile> droppedFile(const QMimeData* mime);

}  // namespace kelm
