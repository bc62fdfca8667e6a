// kelm-verify: `kelm verify`, handed over by the light kelm with its command line unchanged.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "descriptor_output.h"
#include "verify_handoff.h"

int main(int argc, char** argv) {
  kelm::cli::guardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  kelm::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  return kelm::cli::run(kelm::cli::commandsWithVerifier(), args, out, std::cerr,
                        ::isatty(STDERR_FILENO) == 1);
}
