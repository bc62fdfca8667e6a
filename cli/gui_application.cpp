#include "gui_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "render/render_error.h"

namespace kelm::cli {
namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

void ensureGuiApplication() {
  if (const QCoreApplication* running = QCoreApplication::instance()) {
    if (qobject_cast<const QGuiApplication*>(running) != nullptr) return;
    throw RenderError("Painting needs a QGuiApplication, and another kind of application runs.");
  }
  // Qt keeps pointers to the arguments for the application's lifetime, and takes out the ones it
  // consumed. The platform is chosen on the command line so that the environment that child
  // processes inherit stays as it was.
  static char name[] = "kelm";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, platformOption, offscreen, nullptr};
  static int argc = 1;
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) argc = 3;
  // Never deleted: tearing Qt's application down while static objects are being destroyed at exit
  // is not safe, and the process ends right after the command anyway.
  new QGuiApplication(argc, argv);
}

}  // namespace kelm::cli
