// The strip under the preview that tells, live, how big the print will be: the outer perimeter
// in millimetres, inches and printer dots, the symbol chosen, the bytes used, whether the logo
// fits its error-correction budget, and every warning. Every fact is shown whole: lines wrap only
// between facts, the warnings stand beside the facts where there is room and below them where
// there is not, and the strip grows to hold them (scrolling only past a share of the window).
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "state/app_state.h"
#include "state/reactive.h"
#include "state/size_report.h"

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelm {

class SizeReadout : public QWidget {
 public:
  // The strip is never lower than this, and grows past it only to this share of its parent.
  static constexpr int kMinHeight = 168;
  static constexpr double kMaxParentShare = 0.45;
  // Warnings stand beside the facts only with at least this much room.
  static constexpr int kMinNotesWidth = 260;

  explicit SizeReadout(AppState& state, QWidget* parent = nullptr);

  // Rebuilds from the current settings and derived values.
  void rebuild();

  // What the readout shows, as the user reads it.
  QString sizeText() const;
  QString detailText() const { return detail_; }
  QString description() const { return description_; }
  QString byteText() const;
  // The print's scan line ("Reads back · grade A"); empty hides it.
  void setScanLine(const QString& line);
  QString scanLineText() const;
  QString logoText() const;  // empty without a logo line
  // How the caption widens the label or the sheet's cells; empty when the symbol sets the width.
  QString captionText() const;
  bool logoOk() const { return logoOk_; }
  QStringList warnings() const { return warnings_; }
  int paintCount() const { return paintCount_; }
  // Whether the warnings stand beside the facts (or below them).
  bool notesBesideFacts() const;
  // Every label that shows text, for checking that each holds its text whole.
  std::vector<const QLabel*> textLabels() const;
  // The area the strip shows its content in (the labels outside it are scrolled away).
  QRect visibleContent() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void show(const SizeReport& report);
  // Puts the warnings beside the facts when `width` has room for both.
  void arrange(int width);
  int contentHeight(int width) const;
  int maxHeight() const;

  AppState& state_;
  reactive::Subscription subscription_;
  QScrollArea* scroll_;
  QWidget* content_;
  QBoxLayout* columns_;
  QWidget* facts_;
  QWidget* notes_;
  QLabel* caption_;
  QLabel* size_;
  QLabel* detailLabel_;
  QLabel* descriptionLabel_;
  QLabel* bytes_;
  QLabel* scanLine_;
  QLabel* captionLine_;
  QWidget* logoRow_;
  QLabel* logoIcon_;
  QLabel* logoText_;
  QVBoxLayout* warningList_;
  std::vector<QLabel*> warningLabels_;
  QString detail_;
  QString description_;
  QString logoLine_;
  QStringList warnings_;
  bool logoOk_ = false;
  int paintCount_ = 0;
};

}  // namespace kelm
