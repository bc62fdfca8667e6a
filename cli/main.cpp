// kelm: the command line. Commands that only read and print run here, without any Qt library;
// commands that paint are handed to kelm-gui.
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "painting_handoff.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> commandLine(argv, argv + argc);
  return kelm::cli::run(kelm::cli::commands(kelm::cli::handOffToPaintingBinary(commandLine)), args,
                        std::cout, std::cerr);
}
