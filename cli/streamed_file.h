// A file written as a stream and put in place whole: the text goes to a temporary file beside the
// target, which is renamed over it only once complete, so a failure or a kill never leaves a
// half-written file under the target's name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace kelm::cli {

class StreamedFile {
 public:
  // Throws FileWriteError when the target is no regular file or the temporary cannot be made.
  explicit StreamedFile(std::filesystem::path target);
  ~StreamedFile();
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;

  std::ostream& stream() { return out_; }
  // Flushes the text to disk and renames it over the target. Throws FileWriteError.
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream out_;
  bool committed_ = false;
};

}  // namespace kelm::cli
