// A serialized run: one item per generated serial, the size of its cells and their grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "labels/sheet_layout.h"
#include "models/app_settings.h"
#include "models/encode_config.h"
#include "models/size_result.h"
#include "models/symbology.h"

namespace kelm {

struct BatchItem {
  std::string prefix;
  std::string number;  // zero-padded running number
  std::optional<std::string> oneDData;
  std::optional<std::string> twoDData;
  // The item's GS1 data as an element string in bracket form, whatever its symbols carry; empty
  // when the data source is no SGTIN. The reconciliation log lists its AI values.
  std::string elements;

  std::string serial() const { return prefix + number; }
  bool operator==(const BatchItem&) const = default;
};

struct Batch {
  // The window's clamps, applied again where a batch is built from unchecked settings.
  static constexpr std::int64_t kMaxCount = 5000;
  static constexpr std::int64_t kMaxPadding = 12;
  static constexpr std::int64_t kMaxColumns = 50;
  // Running numbers are 0 to 10^18: nineteen digits at most, within the 20 characters of a
  // GS1 serial and far from the integer range.
  static constexpr std::int64_t kMaxNumber = 1'000'000'000'000'000'000;

  std::vector<BatchItem> items;
  // Where the items lie in their run: the first is item `firstItem` (from 0) of `runItems`. A
  // batch may hold one part of a long run (one file of a split export) laid out as the whole.
  std::size_t firstItem = 0;
  std::size_t runItems = 0;
  std::optional<EncodeConfig> oneD;  // the first item's symbols; every item is sized alike
  std::optional<EncodeConfig> twoD;
  std::optional<SizeResult> oneDSize;
  std::optional<SizeResult> twoDSize;
  // The most lines any item's caption takes under each symbol in a sheet cell (SheetCell); 0
  // without a grid.
  std::size_t twoDCaptionLines = 0;
  std::size_t oneDCaptionLines = 0;
  PageFormat pageFormat = PageFormat::a4;
  double gapMm = 3.0;
  std::int64_t requestedColumns = 0;

  using PayloadEncoder = std::function<std::string(const std::string& serial)>;

  struct Run {
    std::string prefix;
    std::int64_t start = 1;
    std::int64_t count = 24;
    std::int64_t padding = 5;
  };
  struct Layout {
    Symbology oneDSymbology = Symbology::gs1_128;
    Symbology twoDSymbology = Symbology::qrCode;
    QrEcLevel ecLevel = QrEcLevel::medium;
    double dpi = 300.0;
    double xDimensionMm = 0.5;
    double barHeightMm = 15.0;
    double logoSideMm = 0.0;
    double logoEcBudget = 0.5;
    double gapMm = 3.0;
    std::int64_t columns = 0;
    PageFormat pageFormat = PageFormat::a4;
    // The payloads are GS1 element strings in bracket form, made into GS1 symbols.
    bool oneDGs1 = false;
    bool twoDGs1 = false;
  };
  // The batch of items already made (a serial list's), its symbols sized from the first item.
  static Batch fromItems(std::vector<BatchItem> items, const Layout& layout);
  // Makes the cell's room for captions that of `others` too, where they take more lines.
  void fitCaptions(const std::vector<BatchItem>& others);

  // The symbols' width in a cell: the wider of the two.
  double cellWidthMm() const;
  // Every cell of the sheet, its captions' room that of the longest.
  SheetCell cell() const;
  // The grid of the batch's items: what the preview shows and the PDF draws.
  SheetGrid grid() const;
  // The grid of the whole run, which the readout states.
  SheetGrid runGrid() const;
  // What the size readout lists for the sheet: requested columns that do not fit, and a cell
  // that does not fit the page at all.
  std::vector<std::string> warnings() const;

  // The gap's problem when a cell stacks both symbols (see labelLengthProblem), or none.
  std::optional<std::string> gapProblem() const;
  // Every cell symbol has a size and the gap is in range, so the grid means something.
  bool hasGrid() const;

  bool operator==(const Batch&) const = default;
};

// The running number as decimal text, left-padded with "0" to `width`; a negative number is
// padded in front of its sign ("000-5").
std::string paddedNumber(std::int64_t number, std::int64_t width);

// The batch of a serialized workspace, or none in other modes, when batchRefusal gives a reason
// and when any payload cannot be encoded. With serialization.source = list, one item a row of the
// list file, in its order, each with the design's data and the row's own lot, expiry and AIs.
// Every item is made at once: a long list run is better made part by part with SerialRun
// (labels/serial_run.h, where these functions are defined).
std::optional<Batch> buildBatchFor(const AppSettings& settings);

// A serialized workspace whose serials come from a list file.
bool isListRun(const AppSettings& settings);

// Why a serialized workspace cannot have a batch, found cheaply before its thousands of payloads
// are built: its last running number would pass Batch::kMaxNumber (a run is never cut short),
// the first or last serial cannot be encoded (the data source's own message), or its payload is
// longer than the largest symbol of the symbology holds. A list run is refused for a list that
// cannot be read or holds a bad row (the message names the file and the line) and for a row whose
// data cannot be encoded. None when the run looks buildable, and in the other modes.
std::optional<std::string> batchRefusal(const AppSettings& settings);

// The clamps buildBatchFor applied to the start, the count, the zero-padding and the columns,
// each stated ("Count 6000 is outside 1–5000; the sheet has 5000 codes."). Empty when none
// applied.
std::vector<std::string> batchAdjustments(const AppSettings& settings);

}  // namespace kelm
