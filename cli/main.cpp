// kelm: the command line. It links no Qt library; the window is handed to `kelm-gui` beside it.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "descriptor_output.h"
#include "verify_handoff.h"
#include "window_handoff.h"
#include "window_request.h"

int main(int argc, char** argv) {
  kelm::cli::guardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> commandLine(argv, argv + argc);
  if (kelm::cli::windowRequest(args)) {
    return kelm::cli::execWindowBinary(commandLine, std::cerr);
  }
  if (kelm::cli::verifyRequest(args)) return kelm::cli::execVerifyBinary(commandLine, std::cerr);
  kelm::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  return kelm::cli::run(kelm::cli::commands(), args,
                        out, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
