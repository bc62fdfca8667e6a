#include "gui_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "render/raster/print_platform.h"
#include "render/render_error.h"

namespace kelm::cli {
namespace {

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
  // consumed. Exports never need a display: whatever platform the environment names, they paint
  // on the print platform, so the file is the same wherever it is made.
  static char name[] = "kelm";
  static char platformOption[] = "-platform";
  static std::string platform = kPrintPlatform;
  static char* argv[] = {name, platformOption, platform.data(), nullptr};
  static int argc = 3;
  usePrintFonts();
  // Never deleted: tearing Qt's application down while static objects are being destroyed at exit
  // is not safe, and the process ends right after the command anyway.
  qInstallMessageHandler(quietQtWarnings);
  new QGuiApplication(argc, argv);
}

}  // namespace kelm::cli
