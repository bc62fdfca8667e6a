// The light `kelm` binary links no Qt library, so every command starts in a few milliseconds.
// The window is handed, with the command line as it was given, to `kelm-gui`, the binary beside
// it that carries Qt.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kelm::cli {

// The file name of the window's binary, looked for in the directory of the running executable.
inline constexpr const char* kWindowBinaryName = "kelm-gui";

// Replaces this process with the window's binary beside it, run with `argv` (the program name and
// every argument, unchanged). Returns only when that binary cannot be started, with status 1 and
// the reason on `err`.
int execWindowBinary(const std::vector<std::string>& argv, std::ostream& err);

}  // namespace kelm::cli
