// kelm-gui: the window. The light `kelm` hands the window to it; given a command instead, it runs
// the command as `kelm` does.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "descriptor_output.h"
#include "cli.h"
#include "verify_handoff.h"
#include "window_launch.h"

int main(int argc, char** argv) {
  kelm::cli::guardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto window = kelm::cli::windowRequest(args)) {
    return kelm::cli::runWindow(argc, argv, *window);
  }
  kelm::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  return kelm::cli::run(kelm::cli::commandsWithVerifier(), args, out, std::cerr,
                        ::isatty(STDERR_FILENO) == 1);
}
