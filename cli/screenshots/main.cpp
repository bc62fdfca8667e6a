// `make screenshots`: the window in each of the six workspace modes, grabbed on Qt's offscreen
// platform and written as PNG files, one per mode, into the folder given.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "models/symbology.h"
#include "state/app_state.h"
#include "ui/dialogs.h"
#include "ui/home_page.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelm_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  static char name[] = "kelm_screenshots";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* qtArgv[] = {name, platformOption, offscreen, nullptr};
  int qtArgc = 3;
  QApplication app(qtArgc, qtArgv);
  // The user's remembered window size and sidebar widths stay out of the pictures.
  QTemporaryDir settingsHome;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "kelm_screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  kelm::UnattendedDialogs dialogs;
  for (const kelm::AppMode mode : kelm::EnumValues<kelm::AppMode>::all) {
    kelm::AppState state;
    state.appControllerProvider.update(
        [mode](const kelm::AppSettings& s) { return s.copyWith({.mode = mode}); });
    kelm::HomePage window(state, dialogs);
    window.resize(1440, 900);
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(
        QString::fromUtf8(kelm::enumName(mode).data(),
                          static_cast<qsizetype>(kelm::enumName(mode).size())) +
        ".png");
    if (!window.grab().save(file, "PNG")) {
      std::fprintf(stderr, "kelm_screenshots: cannot write %s\n", file.toLocal8Bit().constData());
      return 1;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
    window.hide();
  }
  return 0;
}
