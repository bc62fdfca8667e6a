// Qt's platform plugin without its abort: a platform that cannot start (a display that is named
// but not there, a plugin that is missing) makes Qt print several lines and abort the process.
#pragma once

#include <string>

namespace kelm::cli {

// Whether Qt can start on `platform` (a QT_QPA_PLATFORM value such as "xcb" or "wayland"): tried
// in a child process, so a failure costs nothing here. The offscreen platform always starts.
bool platformStarts(const std::string& platform);

// From here until the application object exists, a platform that fails to start ends the process
// with exit status 2 and one line on standard error, led by `who`, instead of Qt's abort.
void exitCleanlyIfPlatformFails(const char* who);

// Puts Qt's own message handling back once the application object exists.
void platformStarted();

}  // namespace kelm::cli
