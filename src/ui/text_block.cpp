#include "ui/text_block.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextCharFormat>
#include <QTextOption>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace kelm {

namespace {

QFont fontAt(QFont font, double pixelSize, const QPaintDevice* device) {
  // Advances stay unhinted, so text keeps its fractional sizes and advances as asked; the outlines
  // are fitted to the dot grid vertically, so glyphs drawn without antialiasing keep their
  // strokes.
  font.setHintingPreference(QFont::PreferVerticalHinting);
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

namespace {

// The part of the painter's device that can receive paint, in the painter's own coordinates.
QRectF visibleArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const QRectF deviceRect(0, 0, device->width(), device->height());
  QRectF area = painter.transform().inverted().mapRect(deviceRect);
  if (painter.hasClipping()) area = area.intersected(painter.clipBoundingRect());
  return area;
}

}  // namespace

void TextBlock::paint(QPainter& painter, QPointF topLeft, const QColor& colour) const {
  const QRectF reach =
      visibleArea(painter).adjusted(-overhang(), -overhang(), overhang(), overhang());
  if (!reach.intersects(QRectF(topLeft, QSizeF(width_, height_)))) return;
  painter.save();
  painter.setPen(colour);
  const double scale = std::sqrt(std::abs(painter.transform().determinant()));
  if (pixelSize_ * scale <= largestCachedGlyphPx()) {
    // Only lines within the clip rectangle are drawn, each whole.
    layout_->draw(&painter, topLeft, {}, reach);
  } else {
    paintGlyphByGlyph(painter, topLeft, reach);
  }
  painter.restore();
}

QRect TextBlock::reach(QPointF topLeft) const {
  return QRectF(topLeft, QSizeF(width_, height_))
      .adjusted(-overhang(), -overhang(), overhang(), overhang())
      .toAlignedRect();
}

int TextBlock::unsplitRows() const {
  if (pixelSize_ <= largestCachedGlyphPx()) return 0;
  // Four glyph heights: most glyphs then lie in one band, the rest in two.
  return static_cast<int>(std::ceil(4 * pixelSize_));
}

// Above the glyph cache's limit Qt fills each run of text as one outline, and its rasteriser slows
// down sharply with the width of what it fills (it goes over the whole outline again for every
// band of rows its memory pool holds): a wrapped caption at 1200 DPI took longer than the symbol.
// Each glyph is filled on its own instead, as Qt fills a glyph run of one: its outline at the
// position Qt rounds to (down to 1/64 dot) with the winding rule, so the outlines, their coverage
// and the pixels are the same; glyphs of one line do not share dots. Qt loads a glyph's outline
// afresh for every run, running the font's hinting program each time; the outlines are kept
// instead, one per glyph and weight.
void TextBlock::paintGlyphByGlyph(QPainter& painter, QPointF topLeft, const QRectF& reach) const {
  const QBrush brush = painter.pen().brush();
  const auto onQtGrid = [](double v) { return static_cast<int>(v * 64.0) / 64.0; };
  for (const QGlyphRun& run : layout_->glyphRuns()) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      const QPointF position = topLeft + positions[i];
      // Positions are on the baseline; a glyph's ink lies within its size of it.
      if (!reach.contains(position)) continue;
      auto [outline, fresh] = outlines_.try_emplace({font.weight(), indexes[i]});
      if (fresh) {
        outline->second = font.pathForGlyph(indexes[i]);
        outline->second.setFillRule(Qt::WindingFill);
      }
      painter.fillPath(outline->second.translated(onQtGrid(position.x()), onQtGrid(position.y())),
                       brush);
    }
  }
}

}  // namespace kelm
