// Failures of the serial register: a database that cannot be opened or written, a run that would
// issue a serial twice, a job that is not there.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelm::reg {

class RegisterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The run would issue a serial the register already holds for its GTIN (or design).
class SerialCollision : public RegisterError {
 public:
  SerialCollision(std::string serial, std::int64_t job, std::string state, std::size_t position)
      : RegisterError("serial '" + serial + "' (item " + std::to_string(position + 1) +
                      " of the run) was already " + state + " by job " + std::to_string(job) +
                      "; --reprint prints it again and records the reprint"),
        serial_(std::move(serial)),
        job_(job) {}
  const std::string& serial() const { return serial_; }
  std::int64_t job() const { return job_; }

 private:
  std::string serial_;
  std::int64_t job_;
};

}  // namespace kelm::reg
