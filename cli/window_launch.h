// Starting the window: what `kelm-gui` does for the command lines that ask for it.
#pragma once

#include "window_request.h"

namespace kelm::cli {

// Starts the application on the platform's display (QT_QPA_PLATFORM as the user set it, if at
// all) and runs the window until it closes. Returns the exit status.
int runWindow(int argc, char** argv, const WindowRequest& request);

}  // namespace kelm::cli
