#include "gui_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "qt_platform.h"
#include "render/render_error.h"

namespace kelm::cli {
namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Qt's own warnings (a missing XDG_RUNTIME_DIR, a logo file libpng could not read) are not the
// command's business: the command reports its own failures. Critical and fatal ones still show.
void quietQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "kelm: %s\n", message.toLocal8Bit().constData());
  }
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
  // A platform the user named is used when it starts; exports never need a display, so one that
  // would abort is replaced by the offscreen platform.
  if (!isSet("QT_QPA_PLATFORM") || !platformStarts(std::getenv("QT_QPA_PLATFORM"))) argc = 3;
  // Never deleted: tearing Qt's application down while static objects are being destroyed at exit
  // is not safe, and the process ends right after the command anyway.
  qInstallMessageHandler(quietQtWarnings);
  new QGuiApplication(argc, argv);
}

}  // namespace kelm::cli
