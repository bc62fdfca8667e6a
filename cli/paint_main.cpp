// kelm-paint: the commands with their painting done in this process, and nothing of the window, so
// an export loads Qt's GUI library alone. The light `kelm` hands the exports that paint to it.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "descriptor_output.h"
#include "painting.h"

int main(int argc, char** argv) {
  kelm::cli::guardStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  kelm::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  return kelm::cli::runPainting(args, out, std::cerr);
}
