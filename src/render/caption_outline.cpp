/*
 * Turns a laid-out caption into vector path operations. For each line it finds the baseline, and
 * for each character the pen position from its cell. It then scales the font's unit outline by the
 * font size around those points. Y is subtracted because outline y rises while caption y runs
 * downward. With onDots, baselines and pens are rounded to whole units so the glyphs line up on
 * printer dots.
 */
#include "render/caption_outline.h"

#include <cmath>

namespace kelm {

namespace {

double nearestDot(double v) {
  // Rounds halves upward: 2.5 gives 3 and −2.5 gives −2.
  return std::floor(v + 0.5);
}

}  // namespace

CaptionOutline CaptionOutline::of(const MonoFont& font, const CaptionBox& box, double blockLeft,
                                  double top, bool onDots) {
  const auto grid = [onDots](double v) { return onDots ? nearestDot(v) : v; };
  CaptionOutline out;
  const CaptionLayout& layout = box.layout;
  const std::u32string& text = layout.text();
  // Checked before any op is built, so an unshowable character yields no partial outline.
  if (const auto missing = font.firstMissing(text)) throw UnshowableCharacterError(*missing);
  const double size = box.fontSize;
  const double ascent = font.ascent(size);
  // The line box's extra leading is shared above and below the glyphs, as in the raster.
  const double baselineIn = ascent * box.lineHeight() / (ascent + font.descent(size));
  for (std::size_t i = 0; i < layout.lineCount(); ++i) {
    const double baseline = grid(top + static_cast<double>(i) * box.lineHeight() + baselineIn);
    for (const CaptionLayout::Character& c : layout.characters(i)) {
      const double pen =
          grid(blockLeft + box.lineLeft(i) + static_cast<double>(c.cell) * box.cell());
      for (const MonoFont::PathOp& op : font.outline(text[c.index], c.bold)) {
        MonoFont::PathOp placed = op;
        // All three of the op's points are placed; only pen and baseline are rounded, not the
        // scaled outline points.
        for (int k = 0; k < 3; ++k) {
          placed.x[k] = pen + op.x[k] * size;
          placed.y[k] = baseline - op.y[k] * size;
        }
        out.ops.push_back(placed);
      }
    }
  }
  return out;
}

}  // namespace kelm
