// The sheet's grid as a pure function of the cell and the page, and where it places each cell.
#include "labels/sheet_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelm {
namespace {

SheetCell cellOf(double widthMm, double heightMm) {
  return SheetCell{.widthMm = widthMm, .heightMm = heightMm};
}

TEST(SheetGrid, FollowsTheContentBoxOfThePage) {
  // A4's content box is 178 × 265 mm, US Letter's 183.9 × 247.4 mm.
  struct Case {
    double width, height;
    PageFormat page;
    std::int64_t requested, cells;
    SheetGrid grid;
  };
  const Case cases[] = {
      {24.828, 31.767, PageFormat::a4, 0, 70, {7, 8, 56, 2}},
      {24.828, 31.767, PageFormat::a4, 3, 70, {3, 8, 24, 3}},
      {24.828, 31.767, PageFormat::a4, 20, 70, {7, 8, 56, 2}},
      {24.828, 31.767, PageFormat::letter, 0, 70, {7, 7, 49, 2}},
      {178, 265, PageFormat::a4, 0, 3, {1, 1, 1, 3}},          // exactly the box
      {178.01, 20, PageFormat::a4, 0, 3, {0, 13, 0, 0}},       // a hair too wide
      {20, 265.01, PageFormat::a4, 0, 3, {8, 0, 0, 0}},        // a hair too tall
      {24.828, 31.767, PageFormat::a4, 0, 56, {7, 8, 56, 1}},  // one full page
      {24.828, 31.767, PageFormat::a4, 0, 57, {7, 8, 56, 2}},
      {24.828, 31.767, PageFormat::a4, 0, 0, {7, 8, 56, 0}},
      {0, 31.767, PageFormat::a4, 0, 5, {0, 8, 0, 0}},  // no width is no grid
      {std::numeric_limits<double>::quiet_NaN(), 10, PageFormat::a4, 0, 5, {0, 26, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SheetGrid::of(cellOf(c.width, c.height), c.page, c.requested, c.cells), c.grid)
        << c.width << " × " << c.height << ", " << c.requested << " columns, " << c.cells;
  }
}

TEST(SheetGrid, PlacesCellsInRowsAndPages) {
  const SheetCell cell = cellOf(24.828, 31.767);
  const SheetGrid grid = SheetGrid::of(cell, PageFormat::a4, 0, 120);
  struct Case {
    std::int64_t index, page;
    double left, top;
  };
  const Case cases[] = {
      {0, 0, 8, 8},          {6, 0, 8 + 6 * 24.828, 8},
      {7, 0, 8, 8 + 31.767}, {55, 0, 8 + 6 * 24.828, 8 + 7 * 31.767},
      {56, 1, 8, 8},         {119, 2, 8, 8 + 31.767},
  };
  for (const Case& c : cases) {
    const SheetGrid::Place place = grid.place(c.index, cell);
    EXPECT_EQ(place.page, c.page) << c.index;
    EXPECT_DOUBLE_EQ(place.leftMm, c.left) << c.index;
    EXPECT_DOUBLE_EQ(place.topMm, c.top) << c.index;
  }
}

TEST(SheetCell, StacksTheSymbolsAndTheirCaptions) {
  const double line = 7 * 25.4 / 72;  // 5 pt at 1.4
  const SheetCell both = SheetCell::of(40, SheetCell::Symbol{20, 2}, SheetCell::Symbol{15, 1});
  EXPECT_EQ(both.widthMm, 44);
  EXPECT_EQ(both.twoD->symbolTopMm, 2);
  EXPECT_EQ(both.twoD->textTopMm, 24);
  EXPECT_DOUBLE_EQ(both.oneD->symbolTopMm, 24 + 2 * line + 4);
  EXPECT_DOUBLE_EQ(both.oneD->textTopMm, 24 + 2 * line + 4 + 15 + 2);
  EXPECT_DOUBLE_EQ(both.heightMm, 24 + 2 * line + 4 + 15 + 2 + line + 2);
  const SheetCell oneD = SheetCell::of(40, std::nullopt, SheetCell::Symbol{15, 1});
  EXPECT_FALSE(oneD.twoD);
  EXPECT_EQ(oneD.oneD->symbolTopMm, 2);
  EXPECT_DOUBLE_EQ(oneD.heightMm, 2 + 15 + 2 + line + 2);
}

TEST(SheetCell, CaptionsWrapAtTheSymbolsWidthAndCountAsTheyAreSet) {
  // 5 pt on the caption grid: a cell is 1233/2048 em, 3.0103 pt; a wide character two cells.
  struct Case {
    LabelCaption caption;
    double widthPt;
    std::size_t lines;
  };
  const double pt = 25.4 / 72;
  const Case cases[] = {
      {LabelCaption::hri("0000000000"), 30.11, 1},
      {LabelCaption::hri("0000000000"), 30.0, 2},
      {LabelCaption::hri("00000 00000"), 16, 2},             // at the space
      {LabelCaption::hri("LOT-00001", "00001"), 10, 3},      // LOT, -00, 001
      {LabelCaption::hri("漢字漢字"), 12.1, 2},               // two wide characters a line
      {LabelCaption::hri(""), 10, 0},
  };
  for (const Case& c : cases) {
    const CaptionBox box = SheetCell::captionBox(c.caption, c.widthPt * pt);
    EXPECT_EQ(box.layout.lineCount(), c.lines) << c.caption.text();
    EXPECT_EQ(SheetCell::captionLineCount(c.caption, c.widthPt * pt), c.lines) << c.caption.text();
    EXPECT_LE(box.blockWidth, c.widthPt * pt + 1e-9) << c.caption.text();
  }
}

}  // namespace
}  // namespace kelm
