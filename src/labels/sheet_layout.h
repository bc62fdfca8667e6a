// The batch sheet's geometry: the page's content box, where a cell's parts sit, and the grid the
// cells fall in. The size readout, the window's preview and the PDF all take it from here, so the
// rows and pages a sheet is said to have are the ones printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/caption.h"
#include "models/symbology.h"
#include "models/caption_layout.h"

namespace kelm {

struct SheetPage {
  // 8 mm margins at the left and top; 24 mm at the right and bottom, where the rulers run.
  static constexpr double kLeftMm = 8;
  static constexpr double kTopMm = 8;
  static constexpr double kMarginsMm = 8 + 24;

  static double contentWidthMm(PageFormat format) { return pageWidthMm(format) - kMarginsMm; }
  static double contentHeightMm(PageFormat format) { return pageHeightMm(format) - kMarginsMm; }
};

// One cell, top to bottom: the margin, the 2D symbol and its caption, a space, the 1D symbol and
// its caption, the margin; each symbol centred across the cell, each caption wrapped at the
// cell's content width: the wider symbol's, but never under the captions' least width of
// CaptionMetrics::kMinCells cells (a tiny Data Matrix would otherwise set a few characters a
// line). Every cell of a sheet is this size, its captions' room being that of the longest.
struct SheetCell {
  static constexpr double kMarginMm = 2;
  static constexpr double kSymbolToTextMm = 2;
  static constexpr double kTextTo1dMm = 4;
  static constexpr double kTextSizePt = 5;
  static constexpr double kLineSpacing = 1.4;
  static constexpr double kPointsPerMm = 72 / 25.4;

  // A symbol's place, in millimetres from the cell's top-left corner.
  struct Part {
    double heightMm = 0;
    double symbolTopMm = 0;
    double textTopMm = 0;
    std::size_t textLines = 0;
    bool operator==(const Part&) const = default;
  };
  // A symbol of the cell and the most lines its caption takes in any cell.
  struct Symbol {
    double heightMm = 0;
    std::size_t textLines = 0;
  };

  // The room between the side margins: the wider symbol, its quiet zones included, or the
  // captions' least width where that is wider.
  double contentWidthMm = 0;
  std::optional<Part> twoD;
  std::optional<Part> oneD;
  double widthMm = 0;   // margins included: the columns' pitch
  double heightMm = 0;  // margins included: the rows' pitch

  // A cell for symbols whose wider is `symbolWidthMm` wide, widened to the captions' least width.
  static SheetCell of(double symbolWidthMm, std::optional<Symbol> twoD, std::optional<Symbol> oneD);
  // The content width of a cell whose wider symbol is `symbolWidthMm` wide.
  static double contentWidthOf(double symbolWidthMm);
  // CaptionMetrics::kMinCells cells of the sheet's caption grid.
  static double captionLeastWidthMm();

  static double textHeightMm(std::size_t lines);
  // The caption as the cell sets it, in millimetres: on the caption grid every format uses, at
  // 5 pt, wrapped at the cell's content width `contentWidthMm`.
  static CaptionBox captionBox(const LabelCaption& caption, double contentWidthMm);
  static std::size_t captionLineCount(const LabelCaption& caption, double contentWidthMm);

  bool operator==(const SheetCell&) const = default;
};

// Cells laid left to right in rows, rows top to bottom, from the content box's top-left corner;
// a page holds the rows that fit whole.
struct SheetGrid {
  std::int64_t columns = 0;  // 0 when a cell is wider than the content box
  std::int64_t rows = 0;     // rows a page; 0 when a cell is taller than the content box
  std::int64_t perPage = 0;
  std::int64_t pages = 0;

  // `requestedColumns` 0 asks for as many as fit; more than fit gives as many as fit.
  static SheetGrid of(const SheetCell& cell, PageFormat format, std::int64_t requestedColumns,
                      std::int64_t cells);

  bool fits() const { return columns > 0 && rows > 0; }

  // Where cell `index` goes: its page (from 0) and its top-left corner in millimetres from the
  // page's top-left corner. Only for a grid that fits.
  struct Place {
    std::int64_t page = 0;
    double leftMm = 0;
    double topMm = 0;
  };
  Place place(std::int64_t index, const SheetCell& cell) const;

  bool operator==(const SheetGrid&) const = default;
};

// Why no cell of this size fits on the page, or none: "A cell is 230.0 mm wide; A4 pages hold
// cells up to 178.0 mm wide."
std::optional<std::string> sheetCellProblem(const SheetCell& cell, PageFormat format);

}  // namespace kelm
