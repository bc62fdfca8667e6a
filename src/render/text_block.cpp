#include "render/text_block.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextCharFormat>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

namespace {

QFont fontAt(QFont font, double pixelSize, const QPaintDevice* device) {
  // Unhinted outlines keep fractional sizes and advances as asked.
  font.setHintingPreference(QFont::PreferNoHinting);
  // Qt sizes fonts in points for the device; convert so the glyphs are `pixelSize` dots high.
  const int dpi = device != nullptr ? device->logicalDpiY() : 72;
  font.setPointSizeF(std::max(pixelSize, 0.01) * 72.0 / dpi);
  return font;
}

// Qt's raster painter keeps rendered glyphs in a cache up to this size in pixels and fills larger
// ones as outlines (the same limit and override as Qt's own).
double largestCachedGlyphPx() {
  static const int size = [] {
    const char* override = std::getenv("QT_MAX_CACHED_GLYPH_SIZE");
    const int value = override != nullptr ? std::atoi(override) : 0;
    return value > 0 ? value : 64;
  }();
  return size;
}

}  // namespace

QFont monospaceFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  return font;
}

TextBlock::TextBlock(const std::vector<StyledSpan>& spans, double pixelSize, double maxWidth,
                     TextAlign align, std::optional<double> lineHeight, const QPaintDevice* device)
    : TextBlock(spans, monospaceFont(), pixelSize, maxWidth, align, lineHeight, device) {}

TextBlock::TextBlock(const std::vector<StyledSpan>& spans, const QString& family, double pixelSize,
                     double maxWidth, TextAlign align, std::optional<double> lineHeight,
                     const QPaintDevice* device)
    : TextBlock(spans, family == QStringLiteral("monospace") ? monospaceFont() : QFont(family),
                pixelSize, maxWidth, align, lineHeight, device) {}

TextBlock::TextBlock(const std::vector<StyledSpan>& spans, const QFont& face, double pixelSize,
                     double maxWidth, TextAlign align, std::optional<double> lineHeight,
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
  pixelSize_ = std::max(pixelSize, 0.01);

  layout_ = std::make_unique<QTextLayout>(text, fontAt(face, pixelSize, device), device);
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
  const double scale = std::sqrt(std::abs(painter.transform().determinant()));
  if (pixelSize_ * scale <= largestCachedGlyphPx()) {
    layout_->draw(&painter, topLeft);
  } else {
    paintGlyphByGlyph(painter, topLeft);
  }
  painter.restore();
}

// Above the glyph cache's limit Qt fills each run of text as one outline, and its rasteriser slows
// down sharply with the width of what it fills (it goes over the whole outline again for every
// band of rows its memory pool holds): a wrapped caption at 1200 DPI took longer than the symbol.
// Filled glyph by glyph, through the same path at exactly the positions the layout gives, the
// outlines and their coverage are the same, and so are the pixels: glyphs of one line do not
// share dots.
void TextBlock::paintGlyphByGlyph(QPainter& painter, QPointF topLeft) const {
  for (const QGlyphRun& run : layout_->glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QGlyphRun glyph;
    glyph.setRawFont(run.rawFont());
    glyph.setFlags(run.flags());
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      glyph.setGlyphIndexes({indexes[i]});
      glyph.setPositions({positions[i]});
      painter.drawGlyphRun(topLeft, glyph);
    }
  }
}

}  // namespace kelm
