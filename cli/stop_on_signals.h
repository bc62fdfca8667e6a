// SIGINT, SIGTERM, SIGHUP and SIGQUIT while an export writes: the export stops at a safe point
// and removes what it had not finished, instead of dying with a temporary file left behind.
#pragma once

#include <signal.h>

#include <stdexcept>

namespace kelm::cli {

// Catches the four signals for its lifetime, then restores what was there before. A signal
// handler can only set a flag: the writer looks at stopped() between pieces.
class StopOnSignals {
 public:
  StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;
  ~StopOnSignals();
  bool stopped() const;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
  struct sigaction previousHup_ {};
  struct sigaction previousQuit_ {};
};

// A write stopped by one of those signals; what() says what was left ("interrupted; no file was
// written").
class ExportInterrupted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelm::cli
