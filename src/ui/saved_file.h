// What an export command hands the save dialog: the bytes, the one file-type group and the
// suggested name.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs.h"
#include "exports/export_actions.h"

namespace kelm {

struct SavedFile {
  std::string bytes;
  FileTypeGroup type;
  std::string suggestedName;
  // When set, the bytes for the path the user chose replace `bytes` (a project names its logo
  // relative to where it is saved).
  std::function<std::string(const std::filesystem::path&)> bytesFor;
  // What the status bar adds to the name once the file is written ("246 × 246 px"); may be empty.
  std::string summary;
};

// What an export action produced, offered to the save dialog as it describes itself.
inline std::optional<SavedFile> savedFile(const std::optional<ExportedFile>& file) {
  if (!file) return std::nullopt;
  return SavedFile{
      std::string(file->text()), {file->typeLabel, {file->extension}}, file->suggestedName};
}

}  // namespace kelm
