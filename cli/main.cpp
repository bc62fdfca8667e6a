// kelm: the light command line. It links no Qt library; the exports that paint are handed to
// `kelm-paint` beside it, the window to `kelm-gui`.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "descriptor_output.h"
#include "painting_handoff.h"
#include "window_request.h"

int main(int argc, char** argv) {
  kelm::cli::guardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> commandLine(argv, argv + argc);
  if (kelm::cli::windowRequest(args)) {
    return kelm::cli::execPaintingBinary(kelm::cli::kWindowBinaryName, commandLine, std::cerr,
                                         "kelm");
  }
  kelm::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  return kelm::cli::run(kelm::cli::commands(kelm::cli::handOffToPaintingBinary(commandLine)), args,
                        out, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
