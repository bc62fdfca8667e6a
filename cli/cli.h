#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

// Runs `kelm` with the arguments after the program name over `commands`, in the order
// `kelm --help` lists them; returns the exit status. `errIsTerminal` says that `err` writes to a
// terminal, where a long export shows its progress.
int run(const std::vector<Command>& commands, const std::vector<std::string>& args,
        std::ostream& out, std::ostream& err, bool errIsTerminal = false);

}  // namespace kelm::cli
