// `kelm`, `kelm open [FILE]` and `kelm FILE.kelm` open the window; every other command line runs
// headless. Telling them apart needs no Qt, so the light `kelm` can decide before handing over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelm::cli {

struct WindowRequest {
  std::optional<std::string> project;  // the project file to open, if any
};

// The window the arguments ask for, or none when they name a headless command.
std::optional<WindowRequest> windowRequest(const std::vector<std::string>& args);

}  // namespace kelm::cli
