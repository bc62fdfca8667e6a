/*
 * Turns a screen's reported physical DPI and a stored correction into logical pixels per
 * millimetre. of reads both. recalibrated derives a new correction from a ruler measurement, and
 * storeCalibration writes it under calibrationKey, the key that of reads back.
 */
#include "ui/screen_scale.h"

#include <QScreen>
#include <QSettings>
#include <cmath>

namespace kelm {

std::optional<double> ScreenScale::recalibrated(double shownMm, double measuredMm) const {
  // The negated comparisons also reject NaN.
  if (!(shownMm > 0) || !(measuredMm > 0) || !std::isfinite(shownMm) || !std::isfinite(measuredMm))
    return std::nullopt;
  // The line is `shownMm` × pxPerMm pixels; those pixels measure `measuredMm`, so a true
  // millimetre takes shownMm / measuredMm times the pixels it took.
  const double next = calibration * shownMm / measuredMm;
  // For example, calibration 1, with 50 mm shown and 45 mm measured, gives 50 / 45 ≈ 1.11. A
  // result outside 0.25 to 4 is refused.
  if (next < kMinCalibration || next > kMaxCalibration) return std::nullopt;
  return next;
}

QString ScreenScale::calibrationKey(const QScreen* screen) {
  // Without a screen, all calibrations share one key.
  if (screen == nullptr) return QStringLiteral("screen/calibration");
  const QSizeF mm = screen->physicalSize();
  // The physical size is rounded to whole millimetres, so fractional sizes give a stable key.
  return QStringLiteral("screen/%1 %2x%3/calibration")
      .arg(screen->name().isEmpty() ? QStringLiteral("screen") : screen->name())
      .arg(qRound(mm.width()))
      .arg(qRound(mm.height()));
}

ScreenScale ScreenScale::of(const QScreen* screen) {
  ScreenScale scale;
  // A screen reporting no positive DPI keeps the 96 default.
  if (screen != nullptr && screen->physicalDotsPerInch() > 0)
    scale.physicalDpi = screen->physicalDotsPerInch();
  bool ok = false;
  const double stored = QSettings().value(calibrationKey(screen)).toDouble(&ok);
  // An unreadable or out-of-range setting leaves the calibration at 1.
  if (ok && stored >= kMinCalibration && stored <= kMaxCalibration) scale.calibration = stored;
  return scale;
}

void ScreenScale::storeCalibration(const QScreen* screen, double calibration) {
  QSettings().setValue(calibrationKey(screen), calibration);
}

}  // namespace kelm
