/*
 * Draws the payload or error message in a rounded box, wrapped to the widget's width and cut to
 * kMaxLines lines. linesFor breaks the text into lines with a QTextLayout. heightForWidth, isCut
 * and paintEvent each call it afresh, so the height the layout grants, the tooltip and the painted
 * lines all rest on the same breaks. setResolution and resizeEvent refresh the tooltip, which
 * holds the whole text only while the text is cut.
 */
#include "ui/resolved_preview.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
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
  // Height for width lets a layout give the box the height its wrapped text needs at the width the
  // box gets.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ResolvedPreview::setResolution(const Resolution& resolution) {
  const bool error = !resolution.isOk();
  // An error shows its message; otherwise the box shows the resolution's shown payload.
  const QString text = QString::fromStdString(error ? *resolution.error : resolution.shown());
  // The same text of the same kind needs no new layout or repaint.
  if (text == text_ && error == showsError_) return;
  text_ = text;
  showsError_ = error;
  setToolTip(isCut() ? text_ : QString());
  // The line count may have changed, so the layout must ask heightForWidth again.
  updateGeometry();
  update();
}

QTextOption ResolvedPreview::textOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// Lays the text out at `width`. An empty text is laid out as one space, so it still yields one
// line and a line height, and the box never shrinks to its padding.
ResolvedPreview::Lines ResolvedPreview::linesFor(qreal width) const {
  // A text layout breaks lines only at the line separator: the 1D and 2D payloads of a combined
  // sheet stand on lines of their own.
  QString text = text_.isEmpty() ? QStringLiteral(" ") : text_;
  text.replace(QChar('\n'), QChar::LineSeparator);
  QTextLayout layout(text, font());
  layout.setTextOption(textOption());
  layout.beginLayout();
  Lines lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Each line's start and length index lines.text. Newlines are replaced one character for one,
    // so these indices also hold in text_.
    line.setLineWidth(width);
    lines.starts.push_back(line.textStart());
    lines.lengths.push_back(line.textLength());
    // The tallest line sets the height of every row.
    lines.height = std::max(lines.height, line.height());
  }
  layout.endLayout();
  lines.text = text;
  return lines;
}

bool ResolvedPreview::isCut() const {
  // The inner width is kept at least 1, so a narrow or not-yet-sized widget still lays out.
  return static_cast<int>(linesFor(std::max(1, width() - 2 * kPaddingX)).starts.size()) > kMaxLines;
}

int ResolvedPreview::heightForWidth(int width) const {
  const Lines lines = linesFor(std::max(1, width - 2 * kPaddingX));
  const int shown = std::min(static_cast<int>(lines.starts.size()), kMaxLines);
  // For example, 10 lines of 14.2 px show 8 rows: ceil(113.6) = 114, plus 12 of padding, gives
  // 126.
  return static_cast<int>(std::ceil(lines.height * shown)) + 2 * kPaddingY;
}

QSize ResolvedPreview::sizeHint() const {
  const int width = 240;
  return {width, heightForWidth(width)};
}

QSize ResolvedPreview::minimumSizeHint() const {
  // The box is at least four average characters wide, and as high as the text needs at its current
  // width.
  return {2 * kPaddingX + fontMetrics().averageCharWidth() * 4, heightForWidth(width())};
}

void ResolvedPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A payload too long to show whole is shown whole in the tooltip.
  setToolTip(isCut() ? text_ : QString());
}

void ResolvedPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor border =
      showsError_ ? form_style::errorColor(palette()) : form_style::dividerColor(palette());
  painter.setPen(QPen(border, 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the 1-px border on whole pixels, so antialiasing does not smear
  // it over two.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                          kCornerRadius);
  // Colours are read at paint time, so a change of appearance needs nothing more.
  painter.setPen(showsError_ ? form_style::errorColor(palette())
                             : palette().color(QPalette::WindowText));
  painter.setFont(font());
  const int inner = std::max(1, width() - 2 * kPaddingX);
  const Lines lines = linesFor(inner);
  const int count = static_cast<int>(lines.starts.size());
  const QFontMetricsF metrics(font());
  for (int i = 0; i < std::min(count, kMaxLines); ++i) {
    // The eighth row counts as last only when more text follows. It then takes the rest of the
    // text (length -1), so the elision has something to cut.
    const bool last = i == kMaxLines - 1 && count > kMaxLines;
    QString line = lines.text.mid(lines.starts[i], last ? -1 : lines.lengths[i]);
    // A line ending at a forced break carries the separator, which becomes a space and is then
    // trimmed.
    line.replace(QChar::LineSeparator, QChar(' '));
    // The last line shown of a longer text ends in an ellipsis; the tooltip holds the rest.
    if (last) line = metrics.elidedText(line, Qt::ElideRight, inner);
    // Each baseline is the top padding, plus i rows, plus the ascent. Trimming drops the space
    // left at a wrap.
    painter.drawText(QPointF(kPaddingX, kPaddingY + lines.height * i + metrics.ascent()),
                     line.trimmed());
  }
}

}  // namespace kelm
