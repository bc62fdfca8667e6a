#include "state/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "models/utf.h"

namespace kelm {
namespace fs = std::filesystem;
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr int kTempNameAttempts = 32;
// Keeps temporary names within the usual 255-byte limit however long the target's name is.
constexpr std::size_t kTempStemBytes = 100;

std::string errnoText(int error) {
  return std::strerror(error);
}

// Why a file of this kind is not read or replaced; empty for a regular file.
std::string notRegularReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a FIFO (named pipe), not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Closes the descriptor when the scope ends, unless it was closed explicitly.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a deferred write error, so it is checked for files we write.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// The file a write lands in: a symbolic link is replaced by what it points to (even when that
// does not exist yet), so saving through a link updates the linked file instead of turning the
// link into a plain file.
fs::path resolveTarget(const fs::path& requested) {
  constexpr int kMaxLinkHops = 40;
  fs::path target = requested;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) throw FileWriteError(requested, ec.message());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw FileWriteError(requested, errnoText(ELOOP));
}

std::string randomSuffix() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string suffix(8, ' ');
  for (char& c : suffix)
    c = kAlphabet[pick(device)];
  return suffix;
}

// Creates a new, empty temporary file in the target's directory; the name is hidden and unique.
std::pair<int, fs::path> createTempBeside(const fs::path& target, mode_t mode) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string stem = "." + target.filename().string().substr(0, kTempStemBytes) + ".";
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const fs::path candidate = dir / (stem + randomSuffix() + ".tmp");
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return {fd, candidate};
    if (errno != EEXIST) {
      throw FileWriteError(target, "cannot create a temporary file beside it: " + errnoText(errno));
    }
  }
  throw FileWriteError(target, "cannot find a free temporary file name beside it");
}

void writeAll(int fd, std::string_view bytes, const fs::path& target) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FileWriteError(target, errnoText(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the new content is
// already complete and in place by then, so that is not a failed write.
void syncDirectoryOf(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

FileError::FileError(std::string_view action, fs::path path, std::string reason)
    : std::runtime_error("cannot " + std::string(action) + " '" + utf::sanitize(path.string()) +
                         "': " + reason),
      action_(action),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

FileTooLargeError::FileTooLargeError(fs::path path, std::uint64_t limitBytes)
    : FileReadError(std::move(path), "the file is larger than " + byteSizeText(limitBytes)),
      limitBytes_(limitBytes) {}

std::string byteSizeText(std::uint64_t bytes) {
  if (bytes != 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes != 0 && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

AtomicFileWriter::AtomicFileWriter(const fs::path& requested) : requested_(requested) {
  target_ = resolveTarget(requested);

  // A replaced file keeps its permissions; a new one gets the usual 0666 less the umask.
  mode_t mode = 0666;
  struct stat existing {};
  const bool targetExists = ::stat(target_.c_str(), &existing) == 0;
  // Only regular files are replaced: renaming over a device or a FIFO would take it away from
  // whoever uses it, and the user meant to write into it, not to replace it.
  if (targetExists && !S_ISREG(existing.st_mode)) {
    throw FileWriteError(requested, notRegularReason(existing.st_mode));
  }
  if (targetExists) mode = existing.st_mode & 07777;
  // Replacing by rename needs only the directory's permission; a file the user made read-only
  // stays protected as it would be against a plain write.
  if (targetExists && ::access(target_.c_str(), W_OK) != 0) {
    throw FileWriteError(requested, errnoText(errno));
  }
  auto [rawFd, tempPath] = createTempBeside(target_, mode);
  fd_ = rawFd;
  tempPath_ = std::move(tempPath);
  if (targetExists && ::fchmod(fd_, mode) != 0) {
    const int error = errno;
    discard();
    throw FileWriteError(requested, "cannot keep its permissions: " + errnoText(error));
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  discard();
}

void AtomicFileWriter::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
}

void AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) throw FileWriteError(requested_, "the file was already closed");
  try {
    writeAll(fd_, bytes, requested_);
  } catch (...) {
    discard();
    throw;
  }
}

void AtomicFileWriter::commit() {
  if (fd_ < 0) throw FileWriteError(requested_, "the file was already closed");
  try {
    if (::fsync(fd_) != 0) throw FileWriteError(requested_, errnoText(errno));
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) throw FileWriteError(requested_, errnoText(errno));
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
      throw FileWriteError(requested_, errnoText(errno));
    }
  } catch (...) {
    discard();
    throw;
  }
  tempPath_.clear();
  syncDirectoryOf(target_);
}

void writeFileAtomic(const fs::path& requested, std::string_view bytes) {
  AtomicFileWriter file(requested);
  file.write(bytes);
  file.commit();
}

std::string readFileLimited(const fs::path& path, std::uint64_t maxBytes) {
  // Refused before opening: opening a FIFO waits for a writer, and opening a device can act on it.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) throw FileReadError(path, errnoText(errno));
  if (!S_ISREG(before.st_mode)) throw FileReadError(path, notRegularReason(before.st_mode));
  // Non-blocking, in case the path was replaced by a FIFO since; checked again once open.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) throw FileReadError(path, errnoText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw FileReadError(path, errnoText(errno));
  if (!S_ISREG(info.st_mode)) throw FileReadError(path, notRegularReason(info.st_mode));
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) throw FileTooLargeError(path, maxBytes);

  // The size is checked again while reading: the file may grow.
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(path, errnoText(errno));
    }
    if (got == 0) break;
    if (content.size() + static_cast<std::uint64_t>(got) > maxBytes) {
      throw FileTooLargeError(path, maxBytes);
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

}  // namespace kelm
