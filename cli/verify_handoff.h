// `kelm verify` links zxing-cpp, poppler and libtiff, whose libraries would load into every start
// of the light `kelm` (a production line starts it once an item). The command is described by
// kelm itself (its help, its options) and run by `kelm-verify`, the program beside it that
// carries the verifier, as the window is run by kelm-gui.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "command.h"

namespace kelm::cli {

inline constexpr const char* kVerifyBinaryName = "kelm-verify";

// Whether `args` (after the program name) ask kelm to verify: the command "verify" without --help.
bool verifyRequest(const std::vector<std::string>& args);

// Replaces this process with kelm-verify run with `argv` unchanged. Returns only when it cannot be
// started, with status 1 and the reason on `err`.
int execVerifyBinary(const std::vector<std::string>& argv, std::ostream& err);

// Every command, "verify" carrying the verifier: for kelm-verify, the window's program and tests.
std::vector<Command> commandsWithVerifier();

}  // namespace kelm::cli
