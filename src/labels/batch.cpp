#include "labels/batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "labels/combined_label.h"
#include "models/caption.h"
#include "sizing/print_parameters.h"
#include "models/gs1_text.h"
#include "sizing/sizer.h"
#include "symbols/barcode_factory.h"
#include "symbols/payload_rules.h"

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

// The serial run of the settings, with the window's clamps applied.
Batch::Run runOf(const AppSettings& s) {
  return Batch::Run{
      .prefix = s.batchPrefix,
      .start = std::clamp<std::int64_t>(s.batchStart, 0, Batch::kMaxNumber),
      .count = std::clamp<std::int64_t>(s.batchCount, 1, Batch::kMaxCount),
      .padding = std::clamp<std::int64_t>(s.batchPadding, 0, Batch::kMaxPadding),
  };
}

// A combined sheet always carries the element string in GS1-128 and the Digital Link in the 2D
// symbol; a single-symbol sheet follows the data source's own kind and format.
std::optional<SgtinFormat> oneDFormatOf(const AppSettings& s) {
  return s.mode == AppMode::comboSerial ? std::optional(SgtinFormat::elementString) : std::nullopt;
}
std::optional<SgtinFormat> twoDFormatOf(const AppSettings& s) {
  return s.mode == AppMode::comboSerial ? std::optional(SgtinFormat::digitalLink) : std::nullopt;
}

// A symbol of `symbology` carries the data source's payload in `format` as GS1 data.
bool carriesAsGs1(const AppSettings& s, std::optional<SgtinFormat> format, Symbology symbology) {
  return s.data.isGs1ElementString(format) && carriesGs1(symbology);
}

// The payload of one serial for a symbol of `symbology`: an element string stays in bracket form
// for a GS1 symbol and is plain text with its AIs in parentheses for any other.
std::string symbolPayload(const std::string& payload, bool elementString, bool gs1Symbol) {
  return elementString && !gs1Symbol ? gs1Shown(payload) : payload;
}

Batch::PayloadEncoder symbolEncoder(const AppSettings& s, std::optional<SgtinFormat> format,
                                    Symbology symbology) {
  DataSourceInput::SerialEncoder encoder = s.data.serialEncoder(format);
  if (!s.data.isGs1ElementString(format) || carriesGs1(symbology)) return encoder;
  return [encoder](const std::string& serial) { return gs1Shown(encoder(serial)); };
}

// The payload of `serial` for a symbol, refused when no symbol of the symbology could hold it.
std::optional<std::string> payloadRefusal(const AppSettings& s, const std::string& serial,
                                          std::optional<SgtinFormat> format, Symbology symbology) {
  std::string payload;
  const bool gs1 = carriesAsGs1(s, format, symbology);
  try {
    payload = symbolPayload(s.data.encodeWith(serial, format), s.data.isGs1ElementString(format),
                            gs1);
    // GS1-128 is quick to make: its own refusal (48 data characters at most) is the message the
    // single code gives.
    if (gs1 && symbology == Symbology::gs1_128) BarcodeFactory::build(symbology).encode(payload);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  const std::size_t limit = PayloadRules::maxBytes(symbology);
  if (payload.size() <= limit) return std::nullopt;
  return "Each code's payload would be " + std::to_string(payload.size()) + " bytes; " +
         std::string(label(symbology)) + " holds at most " + std::to_string(limit) + " bytes.";
}

// `text` with every digit as "0".
std::string digitShape(std::string text) {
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
    if (!(item.*data)) continue;
    const LabelCaption caption = LabelCaption::hri(shownPayload(*(item.*data), gs1), item.number);
    LabelCaption next{digitShape(caption.plain), digitShape(caption.boldTail)};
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
  if (width > length) text.insert(0, static_cast<std::size_t>(width - length), '0');
  return text;
}

Batch Batch::build(const Run& run, const PayloadEncoder& oneDPayload,
                   const PayloadEncoder& twoDPayload, const Layout& layout) {
  Batch batch;
  batch.items.reserve(static_cast<std::size_t>(std::max<std::int64_t>(run.count, 0)));
  for (std::int64_t i = 0; i < run.count; ++i) {
    // Running numbers past the int64 range stop the run instead of wrapping around.
    std::int64_t number;
    if (__builtin_add_overflow(run.start, i, &number)) break;
    BatchItem item{.prefix = run.prefix, .number = paddedNumber(number, run.padding)};
    const std::string serial = item.serial();
    if (oneDPayload) item.oneDData = oneDPayload(serial);
    if (twoDPayload) item.twoDData = twoDPayload(serial);
    batch.items.push_back(std::move(item));
  }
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
  batch.pageFormat = layout.pageFormat;
  batch.gapMm = layout.gapMm;
  batch.requestedColumns = layout.columns;
  if (batch.hasGrid()) {
    const double width = batch.cellWidthMm();
    batch.twoDCaptionLines =
        mostCaptionLines(batch.items, &BatchItem::twoDData, layout.twoDGs1, width);
    batch.oneDCaptionLines =
        mostCaptionLines(batch.items, &BatchItem::oneDData, layout.oneDGs1, width);
  }
  return batch;
}

double Batch::cellWidthMm() const {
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

std::vector<std::string> Batch::warnings() const {
  if (!hasGrid()) return {};
  const SheetCell sheetCell = cell();
  if (auto problem = sheetCellProblem(sheetCell, pageFormat)) return {std::move(*problem)};
  const std::int64_t columns = grid().columns;
  if (requestedColumns <= columns) return {};
  return {std::to_string(requestedColumns) + " columns do not fit on " +
          std::string(label(pageFormat)) + "; " + std::to_string(columns) + " are used."};
}

std::optional<std::string> Batch::gapProblem() const {
  if (!(oneDSize && twoDSize)) return std::nullopt;
  return labelLengthProblem(CombinedLabel::kGapName, gapMm);
}

bool Batch::hasGrid() const {
  const auto sized = [](const std::optional<SizeResult>& r) { return !r || r->hasSize(); };
  return (oneDSize || twoDSize) && sized(oneDSize) && sized(twoDSize) && !gapProblem();
}

std::optional<Batch> buildBatchFor(const AppSettings& s) {
  if (!isSerial(s.mode) || batchRefusal(s)) return std::nullopt;
  const Batch::Run run = runOf(s);
  const std::optional<SgtinFormat> oneDFormat = oneDFormatOf(s);
  const std::optional<SgtinFormat> twoDFormat = twoDFormatOf(s);
  const Batch::Layout layout{
      .oneDSymbology = s.oneDSymbology,
      .twoDSymbology = s.twoDSymbology,
      .ecLevel = s.ecLevel,
      .dpi = s.dpi,
      .xDimensionMm = s.xDimensionMm,
      .barHeightMm = s.barHeightMm,
      .logoSideMm = s.logoSideMm,
      .logoEcBudget = s.logoEcBudget,
      .gapMm = s.labelGapMm,
      .columns = std::clamp<std::int64_t>(s.batchColumns, 0, Batch::kMaxColumns),
      .pageFormat = s.pageFormat,
      .oneDGs1 = carriesAsGs1(s, oneDFormat, s.oneDSymbology),
      .twoDGs1 = carriesAsGs1(s, twoDFormat, s.twoDSymbology),
  };
  try {
    Batch::PayloadEncoder oneD, twoD;
    if (hasOneD(s.mode)) oneD = symbolEncoder(s, oneDFormat, s.oneDSymbology);
    if (hasTwoD(s.mode)) twoD = symbolEncoder(s, twoDFormat, s.twoDSymbology);
    return Batch::build(run, oneD, twoD, layout);
  } catch (const std::exception&) {
    // Any input that cannot be encoded means no batch; the data fields show the reason.
    return std::nullopt;
  }
}

std::optional<std::string> batchRefusal(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::nullopt;
  const Batch::Run run = runOf(s);
  // Start and count are clamped, so this stays far from the integer range.
  const std::int64_t last = run.start + run.count - 1;
  if (last > Batch::kMaxNumber) {
    return "The run of " + std::to_string(run.count) + " codes from " + std::to_string(run.start) +
           " would end at " + std::to_string(last) + ", past the largest running number, " +
           std::to_string(Batch::kMaxNumber) + "; lower the start or the count.";
  }
  // The run's ends hold its shortest and longest numbers.
  for (const std::int64_t number : {run.start, last}) {
    const std::string serial = run.prefix + paddedNumber(number, run.padding);
    std::optional<std::string> refusal;
    if (hasOneD(s.mode)) refusal = payloadRefusal(s, serial, oneDFormatOf(s), s.oneDSymbology);
    if (!refusal && hasTwoD(s.mode)) {
      refusal = payloadRefusal(s, serial, twoDFormatOf(s), s.twoDSymbology);
    }
    if (refusal) return refusal;
  }
  return std::nullopt;
}

std::vector<std::string> batchAdjustments(const AppSettings& s) {
  std::vector<std::string> notes;
  const auto note = [&](std::int64_t value, std::int64_t min, std::int64_t max,
                        const std::string& what, const std::string& applied) {
    if (value >= min && value <= max) return;
    notes.push_back(what + " " + std::to_string(value) + " is outside " + std::to_string(min) +
                    "–" + std::to_string(max) + "; " + applied + ".");
  };
  const Batch::Run run = runOf(s);
  note(s.batchStart, 0, Batch::kMaxNumber, "Start",
       "numbering starts at " + std::to_string(run.start));
  note(s.batchCount, 1, Batch::kMaxCount, "Count",
       "the sheet has " + std::to_string(run.count) + (run.count == 1 ? " code" : " codes"));
  note(s.batchPadding, 0, Batch::kMaxPadding, "Zero-pad digits",
       run.padding == 0 ? "numbers are not padded"
                        : "numbers are padded to " + std::to_string(run.padding) + " digits");
  const std::int64_t columns = std::clamp<std::int64_t>(s.batchColumns, 0, Batch::kMaxColumns);
  note(s.batchColumns, 0, Batch::kMaxColumns, "Columns",
       columns == 0 ? "as many columns as fit are used"
                    : std::to_string(columns) + " columns are used");
  return notes;
}

}  // namespace kelm
