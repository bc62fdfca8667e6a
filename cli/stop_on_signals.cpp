#include "stop_on_signals.h"

#include <csignal>

namespace kelm::cli {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) {
  stopRequested = 1;
}

}  // namespace

StopOnSignals::StopOnSignals() {
  stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = requestStop;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previousInt_);
  ::sigaction(SIGTERM, &action, &previousTerm_);
  // A closed terminal and a quit key end a run as SIGTERM does, not in silence.
  ::sigaction(SIGHUP, &action, &previousHup_);
  ::sigaction(SIGQUIT, &action, &previousQuit_);
}

StopOnSignals::~StopOnSignals() {
  ::sigaction(SIGINT, &previousInt_, nullptr);
  ::sigaction(SIGTERM, &previousTerm_, nullptr);
  ::sigaction(SIGHUP, &previousHup_, nullptr);
  ::sigaction(SIGQUIT, &previousQuit_, nullptr);
}

bool StopOnSignals::stopped() const {
  return stopRequested != 0;
}

}  // namespace kelm::cli
