#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kelm::cli {

// Runs `kelm` with the arguments after the program name; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kelm::cli
