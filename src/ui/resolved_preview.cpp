#include "ui/resolved_preview.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "ui/form_style.h"

namespace kelm {
namespace {
constexpr qreal kCornerRadius = 6;
constexpr int kPaddingX = 8;
constexpr int kPaddingY = 6;
}  // namespace

ResolvedPreview::ResolvedPreview(QWidget* parent) : QWidget(parent) {
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setStyleHint(QFont::Monospace);
  setFont(form_style::smallCaptionFont(mono));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ResolvedPreview::setResolution(const Resolution& resolution) {
  const bool error = !resolution.isOk();
  const QString text = QString::fromStdString(error ? *resolution.error : resolution.shown());
  if (text == text_ && error == showsError_) return;
  text_ = text;
  showsError_ = error;
  updateGeometry();
  update();
}

QTextOption ResolvedPreview::textOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

qreal ResolvedPreview::textHeight(qreal width) const {
  QTextLayout layout(text_.isEmpty() ? QStringLiteral(" ") : text_, font());
  layout.setTextOption(textOption());
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  return height;
}

int ResolvedPreview::heightForWidth(int width) const {
  const qreal inner = std::max(1, width - 2 * kPaddingX);
  return static_cast<int>(std::ceil(textHeight(inner))) + 2 * kPaddingY;
}

QSize ResolvedPreview::sizeHint() const {
  const int width = 240;
  return {width, heightForWidth(width)};
}

QSize ResolvedPreview::minimumSizeHint() const {
  return {2 * kPaddingX + fontMetrics().averageCharWidth() * 4, heightForWidth(width())};
}

void ResolvedPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor border =
      showsError_ ? form_style::errorColor(palette()) : form_style::dividerColor(palette());
  painter.setPen(QPen(border, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                          kCornerRadius);
  // Colours are read at paint time, so a change of appearance needs nothing more.
  painter.setPen(showsError_ ? form_style::errorColor(palette())
                             : palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(QRectF(rect()).adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY), text_,
                   textOption());
}

}  // namespace kelm
