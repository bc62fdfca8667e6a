/*
 * Lays a paragraph out once and paints it into bands on demand. The constructor fixes the line
 * layout, the block's width and height, and the baseline's place within each line box. reach pads
 * the block by twice the size so a band can skip the text. paint uses the same pad to skip lines
 * that cannot touch the band, then blits each glyph at pen and baseline positions rounded to whole
 * dots.
 */
#include "render/dots/dot_text.h"

#include <algorithm>
#include <cmath>


namespace kelm {

namespace {

// Halves round up: 2.5 gives 3 and -2.5 gives -2.
int nearestDot(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

// The size is raised to at least 0.01 dots, and every width, height and glyph size below derives
// from it.
DotText::DotText(std::shared_ptr<const MonoFont> font, std::string_view plain,
                 std::string_view bold, double pixelSize, double maxWidth, TextAlign align,
                 std::optional<double> lineHeight)
    : font_(std::move(font)), align_(align), size_(std::max(pixelSize, 0.01)) {
  layout_ = CaptionLayout(LabelCaption{std::string(plain), std::string(bold)},
                          CaptionLayout::capacity(maxWidth, size_));
  const double cell = CaptionMetrics::kCellEm * size_;
  width_ = static_cast<double>(layout_.widestCells()) * cell;
  const double ascent = font_->ascent(size_);
  const double glyphs = ascent + font_->descent(size_);
  // With a line height of 1.2, a size of 10, an ascent of 8 and a descent of 2, the box is 12 and
  // the baseline sits at 9.6. The 2 extra dots split 1.6 above and 0.4 below, in the 8:2 ratio.
  box_ = lineHeight ? *lineHeight * size_ : glyphs;
  baseline_ = lineHeight ? ascent * box_ / glyphs : ascent;
  height_ = static_cast<double>(layout_.lineCount()) * box_;
}

std::u32string DotText::line(std::size_t i) const {
  return layout_.line(i);
}

DotRect DotText::reach(double left, double top) const {
  // Glyphs may reach past their line's box; a size on every side holds them.
  const double room = 2 * size_;
  return DotRect::covering(left - room, top - room, left + width_ + room, top + height_ + room);
}

void DotText::paint(DotBand& band, double left, double top) const {
  const DotRect visible = band.visible();
  const double cell = CaptionMetrics::kCellEm * size_;
  const double room = 2 * size_;
  const std::u32string& text = layout_.text();
  for (std::size_t i = 0; i < layout_.lineCount(); ++i) {
    const double baseline = top + static_cast<double>(i) * box_ + baseline_;
    // This uses the same room as reach, so a line is only skipped when none of its glyphs can land
    // in the band.
    if (baseline + room < visible.top || baseline - room > visible.bottom) continue;
    const CaptionLayout::Line& line = layout_.lines()[i];
    const double free = static_cast<double>(layout_.widestCells() - line.cells) * cell;
    const double x = align_ == TextAlign::center ? free / 2 : align_ == TextAlign::right ? free : 0;
    const int y = nearestDot(baseline);
    for (const CaptionLayout::Character& c : layout_.characters(i)) {
      const MonoFont::Glyph& glyph = font_->glyph(text[c.index], c.bold, size_);
      // A glyph with no bits, such as a space or a failed render, draws nothing.
      if (glyph.bits.empty()) continue;
      const int pen = nearestDot(left + x + static_cast<double>(c.cell) * cell);
      band.blit(glyph.bits.data(), glyph.pitch, glyph.width, glyph.rows, pen + glyph.left,
                y - glyph.top);
    }
  }
}

}  // namespace kelm
