// Standard output as the commands write it: every write is checked, and the first failure (a full
// disk, a closed descriptor, a pipe nobody reads) is kept with its reason, so that a command never
// reports success for output that was lost.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace kelm::cli {

class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  ~DescriptorOutput() override { sync(); }

  // Why a write failed ("No space left on device"), or none while every write succeeded.
  const std::optional<std::string>& failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  std::array<char, 64 * 1024> buffer_{};
  std::optional<std::string> failure_;
};

// Flushes `out` and tells why what was written to it did not arrive, or none when it did. The
// reason comes from a DescriptorOutput under `out`; other streams only say that they failed.
std::optional<std::string> outputFailure(std::ostream& out);

// A descriptor among standard input, output and error that is closed is opened on /dev/null,
// read-only, so that no file the program opens later takes its number: writes to a closed
// standard output then fail, as they must, instead of landing in that file.
void guardStandardDescriptors();

}  // namespace kelm::cli
