// `kelm`, `kelm open [FILE]` and `kelm FILE.kelm` open the window; every other command line runs
// headless.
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

// Starts the application on the platform's display (QT_QPA_PLATFORM as the user set it, if at
// all) and runs the window until it closes. Returns the exit status.
int runWindow(int argc, char** argv, const WindowRequest& request);

}  // namespace kelm::cli
