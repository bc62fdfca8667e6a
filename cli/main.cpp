#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "window_launch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto window = kelm::cli::windowRequest(args)) {
    return kelm::cli::runWindow(argc, argv, *window);
  }
  return kelm::cli::run(args, std::cout, std::cerr);
}
