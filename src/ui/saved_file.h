// What an export command hands the save dialog: the bytes, the one file-type group and the
// suggested name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/dialogs.h"

namespace kelm {

struct SavedFile {
  std::string bytes;
  FileTypeGroup type;
  std::string suggestedName;
};

// Progress of a long export: items done out of the total. Called on the export's own thread.
using ExportProgress = std::function<void(std::size_t done, std::size_t total)>;

}  // namespace kelm
