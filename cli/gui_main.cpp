// kelm-gui: the command line with painting in process, and the window. The light `kelm` hands the
// window and the commands that paint to it; it runs every command itself.
#include <iostream>
#include <string>
#include <vector>

#include "painting.h"
#include "window_launch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto window = kelm::cli::windowRequest(args)) {
    return kelm::cli::runWindow(argc, argv, *window);
  }
  return kelm::cli::runPainting(args, std::cout, std::cerr);
}
