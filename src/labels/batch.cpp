/*
 * Builds a serialized run's Batch and derives its sheet layout. fromItems sizes both symbols from
 * the first item alone, records the run length, page, gap and columns, then widens caption room
 * over all items. The cell combines the wider symbol's width with each symbol's height and caption
 * lines, and the grids are laid out from that cell. hasGrid gates both caption fitting and
 * warnings, so a batch without sized symbols or with a bad gap keeps 0 caption lines and reports
 * nothing.
 */
#include "labels/batch.h"

#include <algorithm>

#include "labels/combined_label.h"
#include "models/caption.h"
#include "models/gs1_text.h"
#include "sizing/print_parameters.h"
#include "sizing/sizer.h"

namespace kelm {
namespace {

// The width of a symbol that may be missing counts 0.
double widthOf(const std::optional<SizeResult>& r) {
  return r ? r->physical.widthMm : 0.0;
}

// A cell part for a symbol that may be missing.
std::optional<SheetCell::Symbol> cellSymbol(const std::optional<SizeResult>& r, std::size_t lines) {
  if (!r) return std::nullopt;
  return SheetCell::Symbol{.heightMm = r->physical.heightMm, .textLines = lines};
}

// `text` with every digit as "0".
std::string digitShape(std::string text) {
  // Only '1' to '9' are replaced, so "A-0917" becomes "A-0000" and a caption's digit pattern
  // collapses to one shape.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; }, '0');
  return text;
}

// The most lines any item's caption takes in a cell `widthMm` wide. Every digit of the caption
// fonts is as wide as any other, so captions that differ only in their digits (the running
// numbers) take the same lines: each shape is measured once.
std::size_t mostCaptionLines(const std::vector<BatchItem>& items,
                             std::optional<std::string> BatchItem::*data, bool gs1,
                             double widthMm) {
  std::size_t most = 0;
  std::optional<LabelCaption> shape;
  for (const BatchItem& item : items) {
    // Items lacking this symbol's data add no lines.
    if (!(item.*data)) continue;
    const LabelCaption caption = LabelCaption::hri(shownPayload(*(item.*data), gs1), item.number);
    LabelCaption next{digitShape(caption.plain), digitShape(caption.boldTail)};
    // Only the previous shape is compared, so a run of same-shaped captions is measured once,
    // while a shape that comes back after a different one is measured again.
    if (next == shape) continue;
    shape = std::move(next);
    most = std::max(most, SheetCell::captionLineCount(caption, widthMm));
  }
  return most;
}

}  // namespace

std::string paddedNumber(std::int64_t number, std::int64_t width) {
  std::string text = std::to_string(number);
  const auto length = static_cast<std::int64_t>(text.size());
  // paddedNumber(42, 5) gives "00042"; paddedNumber(-5, 5) gives "000-5"; a width at or below the
  // length leaves the text as it is.
  if (width > length) text.insert(0, static_cast<std::size_t>(width - length), '0');
  return text;
}

Batch Batch::fromItems(std::vector<BatchItem> items, const Layout& layout) {
  Batch batch;
  batch.items = std::move(items);
  // With no items no symbol is sized, hasGrid is false and the caption lines stay 0.
  if (!batch.items.empty()) {
    const BatchItem& first = batch.items.front();
    if (first.oneDData) {
      batch.oneD = EncodeConfig::linear(layout.oneDSymbology, *first.oneDData, layout.dpi,
                                        layout.xDimensionMm, layout.barHeightMm, layout.oneDGs1);
      batch.oneDSize = Sizer::compute(*batch.oneD);
    }
    if (first.twoDData) {
      batch.twoD =
          EncodeConfig::matrix(layout.twoDSymbology, *first.twoDData, layout.ecLevel, layout.dpi,
                               layout.xDimensionMm, layout.logoSideMm, layout.logoEcBudget,
                               layout.twoDGs1);
      batch.twoDSize = Sizer::compute(*batch.twoD);
    }
  }
  batch.runItems = batch.items.size();
  batch.pageFormat = layout.pageFormat;
  batch.gapMm = layout.gapMm;
  batch.requestedColumns = layout.columns;
  // This runs last because hasGrid reads gapMm through gapProblem; fitCaptions only raises the
  // line counts, so a later call with other items never shrinks the cell.
  batch.fitCaptions(batch.items);
  return batch;
}

void Batch::fitCaptions(const std::vector<BatchItem>& others) {
  if (!hasGrid()) return;
  const double width = SheetCell::contentWidthOf(cellWidthMm());
  twoDCaptionLines = std::max(
      twoDCaptionLines, mostCaptionLines(others, &BatchItem::twoDData, twoD && twoD->gs1, width));
  oneDCaptionLines = std::max(
      oneDCaptionLines, mostCaptionLines(others, &BatchItem::oneDData, oneD && oneD->gs1, width));
}

double Batch::cellWidthMm() const {
  // A missing symbol counts as 0 wide, so a single-symbol cell takes that symbol's width.
  return std::max(widthOf(oneDSize), widthOf(twoDSize));
}

SheetCell Batch::cell() const {
  return SheetCell::of(cellWidthMm(), cellSymbol(twoDSize, twoDCaptionLines),
                       cellSymbol(oneDSize, oneDCaptionLines));
}

SheetGrid Batch::grid() const {
  return SheetGrid::of(cell(), pageFormat, requestedColumns,
                       static_cast<std::int64_t>(items.size()));
}

SheetGrid Batch::runGrid() const {
  // A batch holding one part of a long run is laid out for the whole run, whichever count is
  // larger.
  return SheetGrid::of(cell(), pageFormat, requestedColumns,
                       static_cast<std::int64_t>(std::max(runItems, items.size())));
}

std::vector<std::string> Batch::warnings() const {
  if (!hasGrid()) return {};
  const SheetCell sheetCell = cell();
  if (auto problem = sheetCellProblem(sheetCell, pageFormat)) return {std::move(*problem)};
  const std::int64_t columns = grid().columns;
  // A request of 0 or one within the fitted count gives no warning; 8 requested with 5 fitting
  // gives "8 columns do not fit on …; 5 columns are used."
  if (requestedColumns <= columns) return {};
  return {std::to_string(requestedColumns) + " columns do not fit on " +
          std::string(label(pageFormat)) + "; " + std::to_string(columns) +
          (columns == 1 ? " column is used." : " columns are used.")};
}

std::optional<std::string> Batch::gapProblem() const {
  // The gap only matters when a cell stacks both symbols.
  if (!(oneDSize && twoDSize)) return std::nullopt;
  return labelLengthProblem(CombinedLabel::kGapName, gapMm);
}

bool Batch::hasGrid() const {
  // A missing symbol counts as sized, but at least one symbol must be present.
  const auto sized = [](const std::optional<SizeResult>& r) { return !r || r->hasSize(); };
  return (oneDSize || twoDSize) && sized(oneDSize) && sized(twoDSize) && !gapProblem();
}

}  // namespace kelm
