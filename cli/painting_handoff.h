// The light `kelm` binary links no Qt GUI library, so `size`, `log`, `project`, `--help` and the
// vector exports start in a few milliseconds. Exports that paint are handed, with the command line
// as it was given, to `kelm-paint`, the binary beside it that carries the painting; the window to
// `kelm-gui`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

// The file names of the painting and window binaries, looked for in the directory of the running
// executable.
inline constexpr const char* kPaintingBinaryName = "kelm-paint";
inline constexpr const char* kWindowBinaryName = "kelm-gui";

// Replaces this process with `binaryName` beside it, run with `argv` (the program name and every
// argument, unchanged). Returns only when that binary cannot be started, with status 1 and the
// reason on `err`, naming `who` ("kelm export", "kelm").
int execPaintingBinary(const char* binaryName, const std::vector<std::string>& argv,
                       std::ostream& err, const std::string& who);

// An export painter that replaces this process with the painting binary, run with `argv` (the
// program name and every argument, unchanged). It returns only when that binary cannot be started,
// with status 1 and the reason on io.err.
ExportPainter handOffToPaintingBinary(std::vector<std::string> argv);

}  // namespace kelm::cli
