// The strip under the preview that tells, live, how big the print will be: the outer perimeter
// in millimetres, inches and printer dots, the symbol chosen, the bytes used, whether the logo
// fits its error-correction budget, and every warning.
#pragma once

#include <QStringList>
#include <QWidget>

#include "state/app_state.h"
#include "state/reactive.h"
#include "state/size_report.h"

class QLabel;
class QVBoxLayout;

namespace kelm {

class SizeReadout : public QWidget {
 public:
  static constexpr int kHeight = 168;

  explicit SizeReadout(AppState& state, QWidget* parent = nullptr);

  // Rebuilds from the current settings and derived values.
  void rebuild();

  // What the readout shows, as the user reads it.
  QString sizeText() const;
  QString detailText() const;
  QString description() const;
  QString byteText() const;
  QString logoText() const;  // empty without a logo line
  bool logoOk() const { return logoOk_; }
  QStringList warnings() const { return warnings_; }
  int paintCount() const { return paintCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void show(const SizeReport& report);

  AppState& state_;
  reactive::Subscription subscription_;
  QLabel* caption_;
  QLabel* size_;
  QLabel* detail_;
  QLabel* description_;
  QLabel* bytes_;
  QWidget* logoRow_;
  QLabel* logoIcon_;
  QLabel* logoText_;
  QVBoxLayout* warningList_;
  QStringList warnings_;
  bool logoOk_ = false;
  int paintCount_ = 0;
};

}  // namespace kelm
