#include "render/text_block.h"

#include <QFont>
#include <QPaintDevice>
#include <QTextCharFormat>
#include <QTextOption>
#include <algorithm>

namespace kelm {

namespace {

QFont fontAt(double pixelSize, const QPaintDevice* device) {
  QFont font = monospaceFont();
  // Unhinted outlines keep fractional sizes and advances as asked.
  font.setHintingPreference(QFont::PreferNoHinting);
  // Qt sizes fonts in points for the device; convert so the glyphs are `pixelSize` dots high.
  const int dpi = device != nullptr ? device->logicalDpiY() : 72;
  font.setPointSizeF(std::max(pixelSize, 0.01) * 72.0 / dpi);
  return font;
}

}  // namespace

QFont monospaceFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  return font;
}

TextBlock::TextBlock(const std::vector<StyledSpan>& spans, double pixelSize, double maxWidth,
                     TextAlign align, std::optional<double> lineHeight,
                     const QPaintDevice* device) {
  QString text;
  QList<QTextLayout::FormatRange> formats;
  for (const StyledSpan& span : spans) {
    if (span.bold && !span.text.isEmpty()) {
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      formats.append({static_cast<int>(text.size()), static_cast<int>(span.text.size()), bold});
    }
    text += span.text;
  }

  layout_ = std::make_unique<QTextLayout>(text, fontAt(pixelSize, device), device);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout_->setTextOption(option);
  layout_->setFormats(formats);

  const double lineWidth = std::max(maxWidth, 0.0);
  layout_->beginLayout();
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    line.setLineWidth(lineWidth);
    width_ = std::max(width_, line.naturalTextWidth());
  }
  layout_->endLayout();

  double top = 0;
  for (int i = 0; i < layout_->lineCount(); ++i) {
    QTextLine line = layout_->lineAt(i);
    const double free = width_ - line.naturalTextWidth();
    const double x = align == TextAlign::center ? free / 2 : align == TextAlign::right ? free : 0;
    if (lineHeight) {
      const double box = *lineHeight * pixelSize;
      const double glyphs = line.ascent() + line.descent();
      const double baseline = glyphs > 0 ? line.ascent() * box / glyphs : 0;
      line.setPosition(QPointF(x, top + baseline - line.ascent()));
      top += box;
    } else {
      line.setPosition(QPointF(x, top));
      top += line.height();
    }
  }
  height_ = top;
}

void TextBlock::paint(QPainter& painter, QPointF topLeft, const QColor& colour) const {
  painter.save();
  painter.setPen(colour);
  layout_->draw(&painter, topLeft);
  painter.restore();
}

}  // namespace kelm
