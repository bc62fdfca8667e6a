// A serial-list run's sheet as numbered files beside the name the user gave, as `kelm export`
// writes it: batch.pdf gives batch-0001.pdf, batch-0002.pdf, … of at most `perFile` items each,
// every one a complete sheet with rulers and page numbers, written atomically. Only the list stays
// for the whole run: each file's items and document are made when it is written and let go after.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "exports/exported_file.h"
#include "labels/run_files.h"
#include "models/app_settings.h"

namespace kelm {

// The run stopped: it could not be made, a file failed, or the user stopped it. Names the files
// completed, which stay whole; nothing partial is left under a final name.
class ListRunError : public std::runtime_error {
 public:
  ListRunError(const std::string& reason, std::vector<std::filesystem::path> completed,
               std::size_t parts, bool stopped = false);
  const std::vector<std::filesystem::path>& completed() const { return completed_; }
  // The user stopped the run; nothing failed.
  bool stopped() const { return stopped_; }

 private:
  std::vector<std::filesystem::path> completed_;
  bool stopped_;
};

struct ListRunWritten {
  std::vector<std::filesystem::path> files;
  std::size_t items = 0;
  std::optional<std::string> logoProblem;  // the logo was left out, and why
};

// Writes the list run of `settings` in parts. `progress` counts items over the whole run;
// `stopRequested` is asked before each file. Throws ListRunError.
ListRunWritten writeListRunPdf(const AppSettings& settings, const std::filesystem::path& output,
                               std::size_t perFile = RunFiles::kDefaultPerFile,
                               const ExportProgress& progress = {},
                               const std::function<bool()>& stopRequested = {});

}  // namespace kelm
