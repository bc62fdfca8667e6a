// Runs a shell command line, as a user would run the real binary, and gives its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace kelm::testing {

// The command's exit status, or -1 when it did not exit normally (a signal, an abort).
inline int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kelm::testing
