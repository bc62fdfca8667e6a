/*
 * Works out the batch sheet's geometry. SheetCell::of stacks a cell's parts from its top margin
 * down, and SheetGrid::of turns the cell's pitches into columns, rows a page and pages. place then
 * positions each cell from those counts, and captions are measured at a fixed 5 pt converted to
 * millimetres.
 */
#include "labels/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/number_format.h"

namespace kelm {

namespace {

// How many `pitch`es fit in `length`: 0 for none, and for a pitch that is not a number.
std::int64_t fitting(double length, double pitch) {
  const double fit = std::floor(length / pitch);
  // The quotient is taken before the pitch is checked; this line then turns a pitch that is not
  // positive or is NaN, a quotient that is not finite and one under 1 into 0, and the cap at a
  // billion keeps the cast in range.
  if (!(pitch > 0) || !std::isfinite(fit) || fit < 1) return 0;
  return static_cast<std::int64_t>(std::min(fit, 1e9));
}

std::string mmText(double mm) {
  return fixedDecimal(mm, 1) + " mm";
}

}  // namespace

SheetCell SheetCell::of(double symbolWidthMm, std::optional<Symbol> twoD,
                        std::optional<Symbol> oneD) {
  const double content = contentWidthOf(symbolWidthMm);
  SheetCell cell{.contentWidthMm = content, .widthMm = content + 2 * kMarginMm};
  // y is the running top of the next part, and each placed symbol moves it past its caption.
  // Example: a 20 mm 2D symbol with 2 lines starts at 2, its text at 24, and y ends near 28.94 (2
  // × 1.4 × 5 pt ≈ 4.94 mm), so the cell is about 30.94 mm high.
  double y = kMarginMm;
  const auto place = [&](const Symbol& symbol) {
    Part part{.heightMm = symbol.heightMm, .symbolTopMm = y, .textLines = symbol.textLines};
    part.textTopMm = y + symbol.heightMm + kSymbolToTextMm;
    y = part.textTopMm + textHeightMm(symbol.textLines);
    return part;
  };
  if (twoD) cell.twoD = place(*twoD);
  if (oneD) {
    // The gap only separates two symbols, so a lone 1D symbol starts at the top margin.
    if (twoD) y += kTextTo1dMm;
    cell.oneD = place(*oneD);
  }
  cell.heightMm = y + kMarginMm;
  return cell;
}

double SheetCell::captionLeastWidthMm() {
  return static_cast<double>(CaptionMetrics::kMinCells) * CaptionMetrics::kCellEm * kTextSizePt /
         kPointsPerMm;
}

double SheetCell::contentWidthOf(double symbolWidthMm) {
  return std::max(symbolWidthMm, captionLeastWidthMm());
}

double SheetCell::textHeightMm(std::size_t lines) {
  return static_cast<double>(lines) * kLineSpacing * kTextSizePt / kPointsPerMm;
}

CaptionBox SheetCell::captionBox(const LabelCaption& caption, double contentWidthMm) {
  CaptionBox box;
  box.labelWidth = contentWidthMm;
  if (!caption.isNotEmpty()) return box;
  box.fontSize = kTextSizePt / kPointsPerMm;
  box.lineSpacing = kLineSpacing;
  box.wrapWidth = contentWidthMm;
  box.layout = CaptionLayout(caption, CaptionLayout::capacity(contentWidthMm, box.fontSize));
  box.blockWidth = static_cast<double>(box.layout.widestCells()) * box.cell();
  box.textHeight = textHeightMm(box.layout.lineCount());
  return box;
}

std::size_t SheetCell::captionLineCount(const LabelCaption& caption, double contentWidthMm) {
  return captionBox(caption, contentWidthMm).layout.lineCount();
}

SheetGrid SheetGrid::of(const SheetCell& cell, PageFormat format, std::int64_t requestedColumns,
                        std::int64_t cells) {
  const std::int64_t fit = fitting(SheetPage::contentWidthMm(format), cell.widthMm);
  SheetGrid grid;
  // A request above what fits is clamped down; 0 or a negative request takes every column that
  // fits.
  grid.columns = requestedColumns > 0 ? std::min(requestedColumns, fit) : fit;
  grid.rows = fitting(SheetPage::contentHeightMm(format), cell.heightMm);
  // A grid that does not fit keeps perPage and pages at 0, so place must not be called on it.
  if (!grid.fits()) return grid;
  if (__builtin_mul_overflow(grid.columns, grid.rows, &grid.perPage)) {
    grid.perPage = std::numeric_limits<std::int64_t>::max();
  }
  // Ceiling division: 25 cells at 12 a page give 24 / 12 + 1 = 3 pages; no cells give 0.
  grid.pages = cells > 0 ? (cells - 1) / grid.perPage + 1 : 0;
  return grid;
}

SheetGrid::Place SheetGrid::place(std::int64_t index, const SheetCell& cell) const {
  // With 3 columns and 12 a page, index 14 is page 1, place 2 on it, column 2 of row 0.
  const std::int64_t onPage = index % perPage;
  return Place{
      .page = index / perPage,
      .leftMm = SheetPage::kLeftMm + static_cast<double>(onPage % columns) * cell.widthMm,
      .topMm = SheetPage::kTopMm + static_cast<double>(onPage / columns) * cell.heightMm,
  };
}

std::optional<std::string> sheetCellProblem(const SheetCell& cell, PageFormat format) {
  const std::string page(label(format));
  const double width = SheetPage::contentWidthMm(format);
  const double height = SheetPage::contentHeightMm(format);
  // Width is checked first, so a cell both too wide and too high reports only its width.
  if (fitting(width, cell.widthMm) < 1) {
    return "A cell is " + mmText(cell.widthMm) + " wide; " + page + " pages hold cells up to " +
           mmText(width) + " wide.";
  }
  if (fitting(height, cell.heightMm) < 1) {
    return "A cell is " + mmText(cell.heightMm) + " high; " + page + " pages hold cells up to " +
           mmText(height) + " high.";
  }
  return std::nullopt;
}

}  // namespace kelm
