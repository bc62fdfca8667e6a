#include "window_launch.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "exit_codes.h"
#include "models/version.h"
#include "qt_platform.h"
#include "state/app_state.h"
#include "ui/home_page.h"
#include "ui/native_dialogs.h"

namespace kelm::cli {
namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Without a display Qt aborts with its own message; say what to do instead.
bool hasDisplay() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

}  // namespace

int runWindow(int argc, char** argv, const WindowRequest& request) {
  if (!hasDisplay()) {
    std::fprintf(stderr,
                 "kelm: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not "
                 "set); run a command such as 'kelm size' instead (see 'kelm --help')\n");
    return kExitUsage;
  }
  // A display that is named but not there makes Qt abort; say so in one line instead.
  exitCleanlyIfPlatformFails("kelm");
  QApplication app(argc, argv);
  platformStarted();
  QApplication::setOrganizationName("Kelm");
  QApplication::setApplicationName("Kelm");
  QApplication::setApplicationVersion(kVersion);
  // The desktop entry's name lets the desktop match the window to its entry and icon.
  QGuiApplication::setDesktopFileName(kAppId);
  QIcon builtIn;
  for (const int size : {32, 64, 256})
    builtIn.addFile(QString(":/kelm/icons/kelm-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(QIcon::fromTheme("kelm", builtIn));
  AppState state;
  NativeDialogs dialogs;
  HomePage window(state, dialogs);
  dialogs.setParent(&window);
  if (request.project) window.openProjectFile(*request.project);
  window.show();
  return QApplication::exec();
}

}  // namespace kelm::cli
