/*
 * Hands the window's command line, unchanged, to kelm-gui.
 */
#include "window_handoff.h"

#include "program_location.h"

namespace kelm::cli {

int execWindowBinary(const std::vector<std::string>& argv, std::ostream& err) {
  return execHelperProgram(kWindowBinaryName, argv, "kelm", "the window's program", err);
}

}  // namespace kelm::cli
