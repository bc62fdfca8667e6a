// True size on screen: how many of the window's logical pixels make one printed millimetre. Qt
// gives the screen's physical resolution in device-independent pixels per inch, from the size
// the monitor reports; monitors misreport it, so the user can calibrate once against a ruler and
// the correction is kept in the application's settings for that screen.
#pragma once

#include <QString>
#include <optional>

class QScreen;

namespace kelm {

struct ScreenScale {
  static constexpr double kMmPerInch = 25.4;
  // A correction outside this range is a mistyped measurement, not a monitor.
  static constexpr double kMinCalibration = 0.25, kMaxCalibration = 4.0;

  double physicalDpi = 96.0;  // device-independent pixels per inch
  double calibration = 1.0;   // measured true length ÷ length the screen claims

  // Logical pixels per printed millimetre at 100 %.
  double pxPerMm() const { return physicalDpi / kMmPerInch * calibration; }

  // The calibration after a line drawn `shownMm` long at this scale measured `measuredMm` on a
  // ruler; none for a measurement that is no length or far off any screen.
  std::optional<double> recalibrated(double shownMm, double measuredMm) const;

  // The scale of `screen` with the calibration stored for it (1 when there is none).
  static ScreenScale of(const QScreen* screen);
  // Stores `calibration` for `screen`.
  static void storeCalibration(const QScreen* screen, double calibration);
  // The settings key of a screen's calibration: its name and size, so a new monitor on the
  // same connector is not taken for the old one.
  static QString calibrationKey(const QScreen* screen);
};

}  // namespace kelm
