// Painting text needs a QGuiApplication; the print platform needs no display.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "render/raster/print_platform.h"

int main(int argc, char** argv) {
  // The platform the exports paint on, so the tests see the pixels the command line writes.
  kelm::usePrintFonts();
  setenv("QT_QPA_PLATFORM", kelm::kPrintPlatform, 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
