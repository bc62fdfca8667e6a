// Where kelm finds the programs it hands work to. In the build tree they sit beside it; installed,
// they sit in libexec/kelm, found relative to the real kelm (a symlink to it is followed), so
// an installed tree works wherever its prefix is.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kelm::cli {

// `name` beside the running executable if it is there, else in the installed libexec folder
// relative to it when that folder exists; a failure to start it then names the path tried.
std::filesystem::path helperProgram(const char* name);

// Replaces this process with the helper program `name`, run with `argv`. Returns only when it
// could not start, having said on `err` which program (`what`) `who` ("kelm", "kelm verify")
// could not start, and why.
int execHelperProgram(const char* name, const std::vector<std::string>& argv, const char* who,
                      const char* what, std::ostream& err);

}  // namespace kelm::cli
