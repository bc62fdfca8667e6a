// The one-time calibration of true size on screen: a bar drawn at the length the screen claims,
// and the length the user measures with a ruler held against it.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

namespace kelm {

class ScreenCalibrationSheet : public QDialog {
 public:
  ScreenCalibrationSheet(QWidget* parent, double shownMm, double pxPerMm);

  // The measured length typed, when it is a positive number.
  std::optional<double> measured() const;
  QLineEdit* entry() const { return entry_; }

  // Shows the sheet over `parent`; the measured length, or none when cancelled.
  static std::optional<double> ask(QWidget* parent, double shownMm, double pxPerMm);

 private:
  QLineEdit* entry_;
};

}  // namespace kelm
