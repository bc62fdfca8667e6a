#include "render/dots/dot_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelm {
namespace {

std::vector<std::u32string> linesOf(std::u32string_view text, std::size_t capacity) {
  std::vector<std::u32string> lines;
  for (const DotText::Break& line : DotText::breakLines(text, capacity))
    lines.emplace_back(text.substr(line.begin, line.end - line.begin));
  return lines;
}

TEST(DotText, BreaksAtSpacesAndInsideWordsWiderThanALine) {
  struct Case {
    std::u32string text;
    std::size_t capacity;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {U"", 5, {}},
      {U"short", 5, {U"short"}},
      {U"two words", 5, {U"two", U"words"}},
      {U"two words", 9, {U"two words"}},
      // A GS1 element starts a line rather than break inside "(21)".
      {U"(01)09506000134352(21)ABC", 10, {U"(01)095060", U"00134352", U"(21)ABC"}},
      {U"a  lot   of    space", 6, {U"a  lot", U"of", U"space"}},
      {U"ends with spaces   ", 9, {U"ends with", U"spaces"}},
      {U"one\nbreak", 20, {U"one", U"break"}},
      {U"abc", 1, {U"a", U"b", U"c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(linesOf(c.text, c.capacity), c.lines);
  }
}

// The dots of a text painted into a band as tall as its reach.
std::vector<std::vector<bool>> paintedDots(const DotText& text, double left, double top) {
  const DotRect reach = text.reach(left, top);
  DotBand band(reach.right, reach.bottom);
  band.reset(0, reach.bottom);
  text.paint(band, left, top);
  std::vector<std::vector<bool>> dots(static_cast<std::size_t>(reach.bottom),
                                      std::vector<bool>(static_cast<std::size_t>(reach.right)));
  for (int y = 0; y < reach.bottom; ++y)
    for (int x = 0; x < reach.right; ++x) dots[y][x] = (band.row(y)[x >> 3] >> (7 - (x & 7))) & 1;
  return dots;
}

// Glyphs stand on whole dots, hinted: every copy of a character prints the same dots, wherever
// the fractional advance puts its pen, and nothing is drawn outside the text's reach.
TEST(DotText, EveryCopyOfACharacterPrintsTheSameDots) {
  const auto font = MonoFont::open();
  for (const double size : {17.3, 26.0, 103.9}) {
    SCOPED_TRACE(size);
    const DotText text(font, "8888", {}, size, 1.0e7, TextAlign::left);
    const double left = 2 * size;
    const double top = 2 * size;
    const auto dots = paintedDots(text, left, top);
    const double advance = font->advance(size);
    // Each copy's first inked column, counted from its pen position rounded to a dot.
    std::vector<std::vector<bool>> firstCopy;
    for (int copy = 0; copy < 4; ++copy) {
      const int pen = static_cast<int>(std::floor(left + copy * advance + 0.5));
      std::vector<std::vector<bool>> cell;
      for (const auto& row : dots)
        cell.emplace_back(row.begin() + pen, row.begin() + pen + static_cast<int>(advance) - 1);
      if (copy == 0) {
        firstCopy = cell;
        std::size_t inked = 0;
        for (const auto& row : cell) inked += static_cast<std::size_t>(std::count(row.begin(), row.end(), true));
        EXPECT_GT(inked, size * size / 10);  // an 8 has a lot of ink
      } else {
        EXPECT_EQ(cell, firstCopy) << "copy " << copy;
      }
    }
  }
}

TEST(MonoFont, CoversLatinGreekCyrillicHanKanaHangulAndEmojiButNotUnassignedCharacters) {
  const auto font = MonoFont::open();
  EXPECT_TRUE(font->covers(U"ABC xyz 0123456789 ()[]/:-*"));
  EXPECT_TRUE(font->covers(U"Ärger Ωμέγα Привет"));
  EXPECT_TRUE(font->covers(U"漢字 かな カナ 한글 😀 ☃"));
  EXPECT_FALSE(font->covers(U"A\u0378"));
  EXPECT_EQ(font->firstMissing(U"ok \uE000 \u0378"), U'\uE000');
  // The grid's cell is the monospaced face's own advance.
  EXPECT_DOUBLE_EQ(font->advance(1), CaptionMetrics::kCellEm);
}

// A glyph of a fallback face stands inside its cells: centred, never wider than them.
TEST(MonoFont, FallbackGlyphsStandInTheirCells) {
  const auto font = MonoFont::open();
  for (const char32_t c : {U'漢', U'か', U'한', U'😀', U'Ω', U'A'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const MonoFont::Setting setting = font->setting(c, false);
    ASSERT_GE(setting.face, 0);
    const double room = CaptionLayout::cells(c) * CaptionMetrics::kCellEm;
    double left = 1e9, right = -1e9;
    for (const MonoFont::PathOp& op : font->outline(c, false)) {
      const int points = op.op == 'C' ? 3 : op.op == 'Z' ? 0 : 1;
      for (int i = 0; i < points; ++i) {
        left = std::min(left, op.x[i]);
        right = std::max(right, op.x[i]);
      }
    }
    EXPECT_GT(right, left);
    EXPECT_GE(left, -0.05);
    EXPECT_LE(right, room + 0.05);
  }
}

}  // namespace
}  // namespace kelm
