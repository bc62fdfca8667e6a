#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

// Runs `kelm` with the arguments after the program name over `commands`, in the order
// `kelm --help` lists them; returns the exit status.
int run(const std::vector<Command>& commands, const std::vector<std::string>& args,
        std::ostream& out, std::ostream& err);

}  // namespace kelm::cli
