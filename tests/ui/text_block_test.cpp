// Text painted glyph by glyph above Qt's glyph-cache size must match, dot for dot, what Qt paints
// when it draws the laid-out lines itself (one outline per run of text).
#include "ui/text_block.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace kelm {
namespace {

// The version-40 caption: 2953 bytes of Digital Link text, about forty wrapped lines.
QString longCaption() {
  // The 40-character link is repeated 74 times (2960 characters), then cut to 2953, so the last
  // repeat ends mid-link.
  QString text;
  while (text.size() < 2953)
    text += QStringLiteral("https://id.gs1.org/01/80614141123458/21/");
  return text.left(2953);
}

// topLeft is fractional in most cases, so sub-pixel placement of the glyphs is compared too.
struct PaintCase {
  const char* name;
  std::vector<StyledSpan> spans;
  double pixelSize;
  double width;
  QPointF topLeft;
};

QImage blank(int width, int height) {
  QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  return canvas;
}

// The reference path lets QTextLayout draw with a black pen, while the other uses
// TextBlock::paint. Both draw antialiased on a white canvas 20 px larger each way.
QImage painted(const TextBlock& block, const PaintCase& c, bool reference) {
  QImage canvas =
      blank(static_cast<int>(c.width) + 20, static_cast<int>(block.height() + c.topLeft.y()) + 20);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  if (reference) {
    painter.setPen(Qt::black);
    block.layout().draw(&painter, c.topLeft);
  } else {
    block.paint(painter, c.topLeft, Qt::black);
  }
  painter.end();
  return canvas;
}

TEST(TextBlock, PaintsExactlyWhatQtPaintsAtEverySize) {
  // Layout is measured against a 1×1 image, not a screen, so both paths use the same paint-device
  // metrics.
  const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  // 2.2 / 25.4 × 1200 ≈ 103.9 px, which is 2.2 mm text at 1200 DPI.
  const PaintCase cases[] = {
      {"caption at 300 DPI (cached glyphs)",
       {{"(01)80614141123458(21)", false}, {"6789", true}},
       25.98,
       300,
       {12.5, 30}},
      {"just above the cache", {{"AMW/.:0189 wmq", false}}, 65, 1200, {0.25, 3}},
      {"caption at 1200 DPI with a bold tail",
       {{"(01)80614141123458(21)", false}, {"0000006789", true}},
       2.2 / 25.4 * 1200,
       4298,
       {70.87, 4558}},
      {"version-40 caption at 1200 DPI, where it lies below the symbol",
       {{longCaption(), false}},
       2.2 / 25.4 * 1200,
       4298.2,
       {71.3, 4487}},
      {"huge glyphs", {{"Kelm %@&", false}, {"WM", true}}, 300, 4000, {3.5, 1.75}},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TextBlock block(c.spans, QStringLiteral("monospace"), c.pixelSize, c.width,
                          TextAlign::center, 1.3, &device);
    const QImage reference = painted(block, c, true);
    // Compared as whole images with no tolerance: every pixel must match.
    EXPECT_TRUE(painted(block, c, false) == reference);
    // Also requires that something was drawn, since two blank canvases would compare equal.
    EXPECT_NE(reference, blank(reference.width(), reference.height()));
  }
}

}  // namespace
}  // namespace kelm
