#include "render/dots/dot_text.h"

#include <algorithm>
#include <cmath>

#include "models/utf.h"

namespace kelm {

namespace {

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

int nearestDot(double v) {
  return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

std::vector<DotText::Break> DotText::breakLines(std::u32string_view text, std::size_t capacity) {
  capacity = std::max<std::size_t>(capacity, 1);
  const auto trimmed = [&](std::size_t begin, std::size_t end) {
    while (end > begin && isSpace(text[end - 1])) --end;
    return Break{begin, end};
  };
  std::vector<Break> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    // A forced break ends the line where it stands.
    const std::size_t newline = text.find(U'\n', begin);
    const std::size_t paragraphEnd = newline == std::u32string_view::npos ? text.size() : newline;
    if (paragraphEnd - begin <= capacity) {
      lines.push_back(trimmed(begin, paragraphEnd));
      begin = paragraphEnd + 1;
      continue;
    }
    // The last space that leaves the line no wider than its capacity; spaces at a break hang.
    std::size_t space = begin + capacity;
    while (space > begin && !isSpace(text[space])) --space;
    if (space == begin) {
      // A word wider than a line is cut where the line is full.
      lines.push_back({begin, begin + capacity});
      begin += capacity;
      continue;
    }
    lines.push_back(trimmed(begin, space));
    begin = space;
    while (begin < paragraphEnd && isSpace(text[begin])) ++begin;
    // Spaces that end a paragraph hang at its last line; they start no empty one.
    if (begin == paragraphEnd && paragraphEnd < text.size()) ++begin;
  }
  return lines;
}

DotText::DotText(std::shared_ptr<const MonoFont> font, std::string_view plain,
                 std::string_view bold, double pixelSize, double maxWidth, TextAlign align,
                 std::optional<double> lineHeight)
    : font_(std::move(font)), size_(std::max(pixelSize, 0.01)) {
  text_ = utf::toUtf32(plain);
  boldFrom_ = text_.size();
  text_ += utf::toUtf32(bold);

  const double advance = font_->advance(size_);
  // A hair of tolerance, so a width computed as n advances holds n characters.
  const auto capacity =
      static_cast<std::size_t>(std::clamp(std::floor(maxWidth / advance + 1e-9), 1.0, 1.0e9));
  const std::vector<Break> breaks = breakLines(text_, capacity);
  for (const Break& line : breaks)
    width_ = std::max(width_, static_cast<double>(line.end - line.begin) * advance);

  const double ascent = font_->ascent(size_);
  const double glyphs = ascent + font_->descent(size_);
  const double box = lineHeight ? *lineHeight * size_ : glyphs;
  const double baseline = lineHeight ? ascent * box / glyphs : ascent;
  double top = 0;
  for (const Break& line : breaks) {
    const double free = width_ - static_cast<double>(line.end - line.begin) * advance;
    const double x = align == TextAlign::center ? free / 2 : align == TextAlign::right ? free : 0;
    lines_.push_back({line.begin, line.end, x, top + baseline});
    top += box;
  }
  height_ = top;
}

std::u32string DotText::line(std::size_t i) const {
  return text_.substr(lines_[i].begin, lines_[i].end - lines_[i].begin);
}

DotRect DotText::reach(double left, double top) const {
  // Glyphs may reach past their line's box; a size on every side holds them.
  const double room = 2 * size_;
  return DotRect::covering(left - room, top - room, left + width_ + room, top + height_ + room);
}

void DotText::paint(DotBand& band, double left, double top) const {
  const DotRect visible = band.visible();
  const double advance = font_->advance(size_);
  const double room = 2 * size_;
  for (const Line& line : lines_) {
    const double baseline = top + line.baseline;
    if (baseline + room < visible.top || baseline - room > visible.bottom) continue;
    const int y = nearestDot(baseline);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const MonoFont::Glyph& glyph = font_->glyph(text_[i], i >= boldFrom_, size_);
      if (glyph.bits.empty()) continue;
      const int x = nearestDot(left + line.x + static_cast<double>(i - line.begin) * advance);
      band.blit(glyph.bits.data(), glyph.pitch, glyph.width, glyph.rows, x + glyph.left,
                y - glyph.top);
    }
  }
}

}  // namespace kelm
