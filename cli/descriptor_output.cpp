/*
 * Sends a stream's bytes to a file descriptor through a fixed buffer and keeps the first write
 * failure for outputFailure to report. overflow and sync both empty the buffer through drain.
 */
#include "descriptor_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelm::cli {

bool DescriptorOutput::drain() {
  const char* next = pbase();
  while (next < pptr()) {
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    // An interrupted write retries the same bytes; a partial write continues from where it
    // stopped.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Only the first reason is kept, so a later failure cannot hide the original cause.
      if (!failure_) {
        failure_ = errno == EBADF ? std::string("standard output is closed")
                                  : std::string(std::strerror(errno));
      }
      // What could not be written is dropped: the failure is what the command reports.
      setp(buffer_.data(), buffer_.data() + buffer_.size());
      return false;
    }
    next += written;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // A flush request (eof) succeeds once the buffer has drained; any other character starts the
  // emptied buffer.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorOutput::sync() {
  return drain() ? 0 : -1;
}

std::optional<std::string> outputFailure(std::ostream& out) {
  out.flush();
  if (const auto* descriptor = dynamic_cast<const DescriptorOutput*>(out.rdbuf())) {
    if (descriptor->failure()) return descriptor->failure();
  }
  if (!out) return std::string("the output could not be written");
  return std::nullopt;
}

void guardStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    // open takes the lowest free number, normally the closed one itself; if not, the new
    // descriptor is moved onto it.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace kelm::cli
