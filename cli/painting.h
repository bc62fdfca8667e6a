// The commands with their painting done in this process: what `kelm-paint` and `kelm-gui` run, and what tests and
// benchmarks call. Linking this brings in Qt's GUI libraries.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

// Paints the export in this process, starting the process's QGuiApplication first.
ExportPainter paintInProcess();

// `kelm` with every command run in this process; `errIsTerminal` as for run().
int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal = false);

}  // namespace kelm::cli
