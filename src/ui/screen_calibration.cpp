/*
 * A modal dialog draws a bar shownMm × pxPerMm logical pixels long and asks how long it measures
 * on a ruler. CalibrationBar paints the bar. The sheet stacks an intro, the bar, an entry
 * prefilled with shownMm, and OK and Cancel buttons. Each edit of the entry re-enables OK by
 * whether measured() has a value. ask shows the sheet through execSheet and returns measured()
 * after acceptance, or none when cancelled.
 */
#include "ui/screen_calibration.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "state/number_text.h"
#include "ui/sheet_veil.h"

namespace kelm {
namespace {

// A black bar with end marks, `length` logical pixels long.
class CalibrationBar : public QWidget {
 public:
  // Ceil keeps a fractional length whole. The two extra pixels hold the end marks at x = 1 and x =
  // 1 + length: 37.8 gives 40 px wide.
  CalibrationBar(double length, QWidget* parent) : QWidget(parent), length_(length) {
    setFixedSize(static_cast<int>(std::ceil(length)) + 2, 28);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // The bar starts at x = 1, so its left end meets the left end mark.
    painter.fillRect(QRectF(1, 10, length_, 8), Qt::black);
    painter.drawLine(QPointF(1, 0), QPointF(1, height()));
    painter.drawLine(QPointF(1 + length_, 0), QPointF(1 + length_, height()));
  }

 private:
  double length_;
};

}  // namespace

ScreenCalibrationSheet::ScreenCalibrationSheet(QWidget* parent, double shownMm, double pxPerMm)
    : QDialog(parent) {
  setModal(true);
  setWindowTitle(QStringLiteral("Calibrate True Size"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(12);
  auto* intro = new QLabel(
      QStringLiteral("Hold a ruler against the bar and type the length it measures. Kelm "
                     "keeps the correction for this screen, so 100 % shows every code at the "
                     "size it prints."),
      this);
  intro->setWordWrap(true);
  auto* bar = new CalibrationBar(shownMm * pxPerMm, this);
  // A wrapped label is as high as its text at the width it gets: the width is fixed, so its
  // last line and its descenders are never clipped.
  const int textWidth = std::max(bar->width(), 380);
  intro->setFixedWidth(textWidth);
  intro->setMinimumHeight(intro->heightForWidth(textWidth));
  // SetMinimumSize keeps the dialog at least its contents' minimum size, so the intro's fixed
  // width and minimum height are honoured.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addWidget(intro);
  layout->addWidget(bar, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("The bar measures"), this));
  // The entry is prefilled with the length the bar is drawn at, to 6 significant digits.
  entry_ = new QLineEdit(QString::number(shownMm, 'g', 6), this);
  entry_->setMaximumWidth(100);
  row->addWidget(entry_);
  row->addWidget(new QLabel(QStringLiteral("mm"), this));
  row->addStretch(1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // OK follows measured(): it is enabled only while the entry parses as a positive number.
  connect(entry_, &QLineEdit::textChanged, this, [this, buttons] {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(measured().has_value());
  });
  layout->addWidget(buttons);
}

std::optional<double> ScreenCalibrationSheet::measured() const {
  const std::optional<double> value = parseDecimalText(entry_->text().toStdString());
  // The negated comparison also rejects NaN.
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

std::optional<double> ScreenCalibrationSheet::ask(QWidget* parent, double shownMm,
                                                  double pxPerMm) {
  ScreenCalibrationSheet sheet(parent, shownMm, pxPerMm);
  // The sheet is shown over the parent's window, or over nothing without a parent. Any result but
  // Accepted returns none.
  if (execSheet(sheet, parent != nullptr ? parent->window() : nullptr) != QDialog::Accepted)
    return std::nullopt;
  return sheet.measured();
}

}  // namespace kelm
