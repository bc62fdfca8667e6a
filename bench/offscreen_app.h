// The application every painting benchmark needs (labels and captions need a font database, the
// window needs widgets). Made once, on the offscreen platform, and kept until the process ends;
// every benchmark shares it.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>

namespace kelm::bench {

inline void ensureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "kelm_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace kelm::bench
