// Whole-file writes that never leave a half-written file, and reads that refuse oversized files.
// Every file the application writes goes through writeFileAtomic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelm {

// A file could not be read or written; names the path and why.
class FileError : public std::runtime_error {
 public:
  FileError(std::string_view action, std::filesystem::path path, std::string reason);

  const std::filesystem::path& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // "read" or "write".
  const std::string& action() const { return action_; }

 private:
  std::string action_;
  std::filesystem::path path_;
  std::string reason_;
};

class FileWriteError : public FileError {
 public:
  FileWriteError(std::filesystem::path path, std::string reason)
      : FileError("write", std::move(path), std::move(reason)) {}
};

class FileReadError : public FileError {
 public:
  FileReadError(std::filesystem::path path, std::string reason)
      : FileError("read", std::move(path), std::move(reason)) {}
};

// The file is larger than the reader accepts; nothing of it was kept.
class FileTooLargeError : public FileReadError {
 public:
  FileTooLargeError(std::filesystem::path path, std::uint64_t limitBytes);

  std::uint64_t limitBytes() const { return limitBytes_; }

 private:
  std::uint64_t limitBytes_;
};

// Writes `bytes` to a new file beside `target`, flushes it to disk and renames it over `target`,
// so readers see either the old file or the complete new one. A symbolic link is followed and the
// file it points to is replaced; an existing file keeps its permissions. Only regular files are
// replaced: a directory, device, FIFO or socket at the target is refused, named. On failure the
// temporary file is removed, the previous file is left as it was, and FileWriteError is thrown.
void writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// writeFileAtomic for a file written piece by piece: the pieces go to a temporary file beside the
// target, which commit() renames over it. Destroyed without commit() (a failure, an interrupted
// run), the temporary file is removed and the target left as it was. Throws FileWriteError.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  void write(std::string_view bytes);
  // Flushes the file to disk and renames it over the target.
  void commit();

 private:
  void discard() noexcept;

  std::filesystem::path requested_;
  std::filesystem::path target_;
  std::filesystem::path tempPath_;
  int fd_ = -1;
};

// The whole content of the regular file at `path`. A file larger than `maxBytes` is refused with
// FileTooLargeError without being read whole; anything but a regular file (a directory, device,
// FIFO or socket) is refused without waiting on it, and other failures throw FileReadError.
std::string readFileLimited(const std::filesystem::path& path, std::uint64_t maxBytes);

// "16 MiB", "1.5 KiB", "100 bytes": a byte count as people read it.
std::string byteSizeText(std::uint64_t bytes);

}  // namespace kelm
