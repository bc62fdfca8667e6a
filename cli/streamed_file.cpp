/*
 * Writes a file through a temporary beside its target. The constructor creates the temporary,
 * stream() takes the text, and commit() flushes it, syncs it and renames it over the target. The
 * destructor removes the temporary unless commit() finished.
 */
#include "streamed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "state/atomic_file.h"

namespace kelm::cli {

StreamedFile::StreamedFile(std::filesystem::path target) : target_(std::move(target)) {
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    throw FileWriteError(target_, "it is not a regular file");
  // For the target out/a.zpl the pattern is out/.a.zpl.XXXXXX, and a bare a.zpl gives
  // .a.zpl.XXXXXX in the working directory, so the rename never leaves the target's directory.
  std::string pattern = (target_.has_parent_path() ? target_.parent_path() / "" : "").string() +
                        "." + target_.filename().string() + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw FileWriteError(target_, std::strerror(errno));
  // mkstemp makes the file private; the finished file gets the mode any new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  temporary_ = pattern;
  out_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    std::filesystem::remove(temporary_);
    throw FileWriteError(target_, "cannot write beside it");
  }
}

StreamedFile::~StreamedFile() {
  if (!committed_) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

void StreamedFile::commit() {
  out_.flush();
  if (!out_) throw FileWriteError(target_, "the disk did not take the text");
  out_.close();
  // The closed file is reopened only to fsync it, because the ofstream exposes no descriptor. The
  // rename comes after the sync, so the target's name never points at text still in the cache.
  const int fd = ::open(temporary_.c_str(), O_RDONLY);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw FileWriteError(target_, std::strerror(errno));
  committed_ = true;
}

}  // namespace kelm::cli
