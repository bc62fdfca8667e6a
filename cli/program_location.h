// Where kelm finds the programs it hands work to. In the build tree they sit beside it; installed,
// they sit in libexec/kelm, found relative to the real kelm (a symlink to it is followed), so
// an installed tree works wherever its prefix is.
#pragma once

#include <filesystem>

namespace kelm::cli {

// `name` beside the running executable if it is there, else in the installed libexec folder
// relative to it when that folder exists; a failure to start it then names the path tried.
std::filesystem::path helperProgram(const char* name);

}  // namespace kelm::cli
