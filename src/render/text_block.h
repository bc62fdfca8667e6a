// A paragraph of styled spans in the monospaced face, wrapped at a maximum width: what captions
// and human-readable lines are painted with.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <optional>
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
  // every size.
  void paint(QPainter& painter, QPointF topLeft, const QColor& colour) const;

  // The laid-out lines, as Qt would paint them.
  const QTextLayout& layout() const { return *layout_; }

 private:
  void paintGlyphByGlyph(QPainter& painter, QPointF topLeft) const;

  std::unique_ptr<QTextLayout> layout_;
  double pixelSize_ = 0;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace kelm
