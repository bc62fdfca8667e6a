// The Calibrate True Size sheet at its own size shows every text whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "ui/screen_calibration.h"

namespace kelm {
namespace {

TEST(ScreenCalibrationSheet, HoldsItsTextWholeAtItsDefaultSize) {
  // Each scale builds a fresh sheet, so the check covers texts laid out at a low, a middle and a
  // high pixel density.
  for (const double pxPerMm : {2.0, 3.78, 6.0}) {
    ScreenCalibrationSheet sheet(nullptr, 100.0, pxPerMm);
    sheet.show();
    QApplication::processEvents();
    for (const QLabel* label : sheet.findChildren<QLabel*>()) {
      // Empty labels have nothing to fit and are skipped; any other label's text, measured by its
      // font with wrapping only if the label wraps, must fit its contents rectangle both ways.
      if (label->text().isEmpty()) continue;
      const QRect box = label->contentsRect();
      const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
      const QRect needed = QFontMetrics(label->font()).boundingRect(box, flags, label->text());
      EXPECT_LE(needed.width(), box.width()) << label->text().toStdString() << " at " << pxPerMm;
      EXPECT_LE(needed.height(), box.height()) << label->text().toStdString() << " at " << pxPerMm;
    }
  }
}

}  // namespace
}  // namespace kelm
