// kelm-gui: the command line with painting in process. The light `kelm` hands commands that paint
// to it; it runs every command itself.
#include <iostream>
#include <string>
#include <vector>

#include "painting.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kelm::cli::runPainting(args, std::cout, std::cerr);
}
