#include "models/caption_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelm {
namespace {

std::string utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

std::vector<std::u32string> linesOf(const std::u32string& text, std::size_t capacity) {
  const CaptionLayout layout(LabelCaption{utf8(text), ""}, capacity);
  std::vector<std::u32string> lines;
  for (std::size_t i = 0; i < layout.lineCount(); ++i) lines.push_back(layout.line(i));
  return lines;
}

TEST(CaptionLayout, WideCharactersTakeTwoCellsAndBreakBetweenThemselves) {
  struct Case {
    std::u32string text;
    std::size_t capacity;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {U"漢字かな한글", 4, {U"漢字", U"かな", U"한글"}},
      {U"漢字かな한글", 5, {U"漢字", U"かな", U"한글"}},
      {U"AB漢字", 4, {U"AB漢", U"字"}},
      {U"Ωμέγα Ωμέγα", 5, {U"Ωμέγα", U"Ωμέγα"}},
      {U"ok 😀😀 ok", 4, {U"ok", U"😀😀", U"ok"}},
      {U"(01)09506000134352(21)ABC", 20, {U"(01)09506000134352", U"(21)ABC"}},
      {U"漢", 1, {U"漢"}},  // a character wider than the line stands alone
      {U"A\uFE0FB", 2, {U"A\uFE0FB"}},  // a variation selector takes no room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    EXPECT_EQ(linesOf(c.text, c.capacity), c.lines);
  }
}

TEST(CaptionLayout, CellsAndCentring) {
  const CaptionLayout layout(LabelCaption{"漢字 AB", "7"}, 4);
  ASSERT_EQ(layout.lineCount(), 2u);
  EXPECT_EQ(layout.widestCells(), 4u);
  EXPECT_EQ(layout.lines()[1].cells, 3u);
  EXPECT_EQ(layout.lines()[1].halfCellsIn, 1u);  // half a cell in: centred in the widest
  const auto second = layout.characters(1);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[2].cell, 2u);
  EXPECT_TRUE(second[2].bold);
  EXPECT_FALSE(second[0].bold);
  const auto first = layout.characters(0);
  EXPECT_EQ(first[1].cell, 2u);
  EXPECT_EQ(first[1].cells, 2);
}

TEST(CaptionLayout, ControlCharactersShowAsTheirPictures) {
  EXPECT_EQ(CaptionLayout::shown(0x1D), U'\u241D');
  EXPECT_EQ(CaptionLayout::shown(U'\t'), U' ');
  EXPECT_EQ(CaptionLayout::shown(U'A'), U'A');
}

// A caption wider than its symbol widens the label, the symbol centred on it; a wide symbol's
// label keeps the symbol's width. A caption is never wrapped under 12 cells, so a tiny symbol's
// caption does not stand one character a line. At 203.2 DPI a cell is 10.6 dots (a Han
// character two) and the side margins 12 dots each.
TEST(CaptionedLabelDots, ACaptionWiderThanItsSymbolWidensTheLabel) {
  struct Case {
    std::int64_t symbolWidth;
    double dpi;
    std::int64_t labelWidth;
    std::size_t lines;
  };
  struct Captioned {
    LabelCaption caption;
    Case size;
  };
  const Captioned cases[] = {
      {{"漢字", ""}, {16, 203.2, 67, 1}},  // 4 cells, 42.4 dots, and the margins
      // A 4.6 mm Data Matrix: 12 + 6 digits, 127.2 dots and the margins.
      {{"112345678901234567", ""}, {37, 203.2, 152, 2}},
      {{"(01)80614141123458(21)6789", ""}, {246, 300, 246, 2}},  // 20.83 mm: wide enough
  };
  for (const auto& [caption, c] : cases) {
    SCOPED_TRACE(c.symbolWidth);
    const CaptionedLabelDots label = CaptionedLabelDots::of(caption, c.symbolWidth, c.symbolWidth, c.dpi);
    EXPECT_EQ(label.width, c.labelWidth);
    EXPECT_EQ(label.box.layout.lineCount(), c.lines);
    EXPECT_EQ(label.symbolLeft, (c.labelWidth - c.symbolWidth) / 2);
    EXPECT_GE(label.box.layout.widestCells(), 1u);
  }
}

}  // namespace
}  // namespace kelm
