// `make screenshots`: the window in each of the six workspace modes, in the light and the dark
// appearance, at a laptop's 1280 × 800 and a desktop's 1920 × 1080, grabbed on Qt's offscreen
// platform and written as PNG files ("twoD-dark-1280x800.png") into the folder given.
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "models/symbology.h"
#include "state/app_state.h"
#include "state/edit_followups.h"
#include "ui/dialogs.h"
#include "ui/home_page.h"

namespace {

// The dark appearance as a desktop gives it: dark window and base, light text.
QPalette darkPalette() {
  QPalette palette;
  const QColor window(0x2B, 0x2B, 0x2E), base(0x1E, 0x1E, 0x20), text(0xEC, 0xEC, 0xEE);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
  palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4A));
  palette.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1C));
  palette.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5E));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6E, 0x6E, 0x73));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6E, 0x6E, 0x73));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6E, 0x6E, 0x73));
  return palette;
}

QString nameOf(kelm::AppMode mode) {
  const std::string_view name = kelm::enumName(mode);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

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
  // One style for both appearances, so the pictures differ only in their colours.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The user's remembered window size and sidebar widths stay out of the pictures.
  QTemporaryDir settingsHome;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "kelm_screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  const QPalette light = QApplication::style()->standardPalette();
  kelm::UnattendedDialogs dialogs;
  for (const auto& [appearance, palette] :
       {std::pair{QStringLiteral("light"), light}, std::pair{QStringLiteral("dark"), darkPalette()}}) {
    QApplication::setPalette(palette);
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
      for (const kelm::AppMode mode : kelm::EnumValues<kelm::AppMode>::all) {
        kelm::AppState state;
        // As the mode popup chooses it, with what the choice brings along.
        state.appControllerProvider.update([mode](const kelm::AppSettings& s) {
          const kelm::AppSettings chosen = s.copyWith({.mode = mode});
          const auto followUp = kelm::followUps(chosen);
          return followUp ? followUp->settings : chosen;
        });
        kelm::HomePage window(state, dialogs);
        window.resize(size);
        window.show();
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(QStringLiteral("%1-%2-%3x%4.png")
                                                       .arg(nameOf(mode), appearance)
                                                       .arg(size.width())
                                                       .arg(size.height()));
        if (!window.grab().save(file, "PNG")) {
          std::fprintf(stderr, "kelm_screenshots: cannot write %s\n",
                       file.toLocal8Bit().constData());
          return 1;
        }
        std::printf("%s\n", file.toLocal8Bit().constData());
        window.hide();
      }
    }
  }
  return 0;
}
