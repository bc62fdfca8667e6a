// A paragraph of styled spans in the monospaced face, wrapped at a maximum width: what captions
// and human-readable lines are painted with.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "symbols/barcode_elements.h"

namespace kelm {

// The monospaced face every caption, human-readable line and ruler label is drawn in. The face the
// install script brings is asked for by name first, so every machine draws the same glyphs
// whatever its "monospace" alias resolves to.
QFont monospaceFont();

struct StyledSpan {
  QString text;
  bool bold = false;
};

class TextBlock {
 public:
  // Lays the spans out at `pixelSize` pixels for painting on `device`. `lineHeight` is a multiple
  // of the size (the extra space shared above and below in proportion to the font's ascent and
  // descent); without it lines take the font's own height. Lines are aligned within the widest.
  TextBlock(const std::vector<StyledSpan>& spans, double pixelSize, double maxWidth,
            TextAlign align, std::optional<double> lineHeight, const QPaintDevice* device);
  // The same in another face: "monospace" is monospaceFont(), any other name a family as named.
  TextBlock(const std::vector<StyledSpan>& spans, const QString& family, double pixelSize,
            double maxWidth, TextAlign align, std::optional<double> lineHeight,
            const QPaintDevice* device);
  TextBlock(const std::vector<StyledSpan>& spans, const QFont& face, double pixelSize,
            double maxWidth, TextAlign align, std::optional<double> lineHeight,
            const QPaintDevice* device);

  // Width of the widest line (at most the maximum width unless a single glyph is wider).
  double width() const { return width_; }
  double height() const { return height_; }
  int lineCount() const { return layout_->lineCount(); }

  // Paints the text at `topLeft`, pixel for pixel as Qt paints the laid-out lines, and as fast at
  // every size. Lines that cannot reach the painter's visible area are skipped.
  void paint(QPainter& painter, QPointF topLeft, const QColor& colour) const;

  // Every dot the text painted at `topLeft` (unscaled) can touch: its box with room for glyphs
  // that reach past their lines.
  QRect reach(QPointF topLeft) const;
  // Rows a band needs for this text, painted unscaled, not to be filled again and again: glyphs
  // above the glyph cache's size are filled as outlines, each time a band cuts them. 0 for text
  // that is drawn from the cache.
  int unsplitRows() const;

  // The laid-out lines, as Qt would paint them.
  const QTextLayout& layout() const { return *layout_; }

 private:
  void paintGlyphByGlyph(QPainter& painter, QPointF topLeft, const QRectF& reach) const;
  // Room around a glyph's line for ink that reaches past it.
  double overhang() const { return 2 * pixelSize_; }

  std::unique_ptr<QTextLayout> layout_;
  // Glyph outlines by font weight and glyph index, loaded as large glyphs are first painted.
  mutable std::map<std::pair<int, quint32>, QPainterPath> outlines_;
  double pixelSize_ = 0;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace kelm
