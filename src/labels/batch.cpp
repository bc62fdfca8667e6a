#include "labels/batch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "labels/combined_label.h"
#include "models/caption.h"
#include "labels/serial_list.h"
#include "sizing/print_parameters.h"
#include "models/gs1_text.h"
#include "models/message_text.h"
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

}  // namespace

Batch::Run runOf(const AppSettings& s) {
  return Batch::Run{
      .prefix = s.batchPrefix,
      .start = std::clamp<std::int64_t>(s.batchStart, 0, Batch::kMaxNumber),
      .count = std::clamp<std::int64_t>(s.batchCount, 1, Batch::kMaxCount),
      .padding = std::clamp<std::int64_t>(s.batchPadding, 0, Batch::kMaxPadding),
  };
}

namespace {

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

// The element string of each serial, for the log; none where the design has no GS1 data.
Batch::PayloadEncoder elementsEncoder(const AppSettings& s) {
  if (s.data.kind != DataSourceKind::sgtin) return {};
  try {
    DataSourceInput::SerialEncoder encoder = s.data.serialEncoder(SgtinFormat::elementString);
    return [encoder](const std::string& serial) {
      try {
        return encoder(serial);
      } catch (const std::exception&) {
        return std::string();  // the symbols' own encoders decide whether the item exists
      }
    };
  } catch (const std::exception&) {
    return {};
  }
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

Batch::Layout layoutOf(const AppSettings& s) {
  return Batch::Layout{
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
      .oneDGs1 = carriesAsGs1(s, oneDFormatOf(s), s.oneDSymbology),
      .twoDGs1 = carriesAsGs1(s, twoDFormatOf(s), s.twoDSymbology),
  };
}

// The settings of the rows whose own columns hold `values`: the list's lot and expiry replace
// the design's, and further AIs join the design's own.
AppSettings rowSettings(const AppSettings& s, const std::vector<std::string>& ais,
                        const std::vector<std::string>& values) {
  DataSourceInput data = s.data;
  for (std::size_t i = 0; i < ais.size(); ++i) {
    if (ais[i] == "10") {
      data.lot = values[i];
    } else if (ais[i] == "17") {
      data.expiry = values[i];
    } else if (!values[i].empty()) {
      data.extraAis += "[" + ais[i] + "]" + values[i];
    }
  }
  return s.copyWith({.data = std::move(data)});
}

// The encoders of the rows that share their column values: rows of one lot are made alike, so
// the design's data is checked once per distinct set of values, not once per row.
struct RowGroup {
  AppSettings settings;
  std::size_t firstLine = 0;
  std::string longestSerial;
  Batch::PayloadEncoder oneD;
  Batch::PayloadEncoder twoD;
  Batch::PayloadEncoder elements;
};

// A list run: its items (unless only its refusal is wanted), or why it has none.
std::variant<Batch, std::string> listRun(const AppSettings& s, bool makeItems) {
  if (s.serialListPath.empty()) {
    return std::string("The serial source is a list, but no list file is named "
                       "(serialization.listPath).");
  }
  SerialList list;
  try {
    list = readSerialList(s.serialListPath);
  } catch (const SerialListError& e) {
    if (e.line() == 0) return std::string(e.what());
    return "Serial list " + quotedExcerpt(s.serialListPath) + ", " + e.what();
  }
  std::map<std::vector<std::string>, RowGroup> groups;
  for (const SerialListItem& item : list.items) {
    auto [at, added] = groups.try_emplace(item.values);
    RowGroup& group = at->second;
    if (added) {
      group.settings = rowSettings(s, list.ais, item.values);
      group.firstLine = item.line;
    }
    if (item.serial.size() > group.longestSerial.size()) group.longestSerial = item.serial;
  }
  for (auto& [values, group] : groups) {
    const std::string where =
        "Serial list " + quotedExcerpt(s.serialListPath) + ", line " + std::to_string(group.firstLine) + ": ";
    const AppSettings& rs = group.settings;
    std::optional<std::string> refusal;
    if (hasOneD(s.mode)) refusal = payloadRefusal(rs, group.longestSerial, oneDFormatOf(s), s.oneDSymbology);
    if (!refusal && hasTwoD(s.mode)) {
      refusal = payloadRefusal(rs, group.longestSerial, twoDFormatOf(s), s.twoDSymbology);
    }
    if (refusal) return where + *refusal;
    if (!makeItems) continue;
    try {
      if (hasOneD(s.mode)) group.oneD = symbolEncoder(rs, oneDFormatOf(s), s.oneDSymbology);
      if (hasTwoD(s.mode)) group.twoD = symbolEncoder(rs, twoDFormatOf(s), s.twoDSymbology);
      group.elements = elementsEncoder(rs);
    } catch (const std::exception& e) {
      return where + e.what();
    }
  }
  if (!makeItems) return Batch{};
  std::vector<BatchItem> items;
  items.reserve(list.items.size());
  try {
    for (SerialListItem& row : list.items) {
      const RowGroup& group = groups.at(row.values);
      BatchItem item{.number = std::move(row.serial)};
      if (group.oneD) item.oneDData = group.oneD(item.number);
      if (group.twoD) item.twoDData = group.twoD(item.number);
      if (group.elements) item.elements = group.elements(item.number);
      items.push_back(std::move(item));
    }
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return Batch::fromItems(std::move(items), layoutOf(s));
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
                   const PayloadEncoder& twoDPayload, const Layout& layout,
                   const PayloadEncoder& elements) {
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
    if (elements) item.elements = elements(serial);
    batch.items.push_back(std::move(item));
  }
  return fromItems(std::move(batch.items), layout);
}

Batch Batch::fromItems(std::vector<BatchItem> items, const Layout& layout) {
  Batch batch;
  batch.items = std::move(items);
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

bool isListRun(const AppSettings& s) {
  return isSerial(s.mode) && s.serialSource == SerialSource::list;
}

std::optional<Batch> buildBatchFor(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::nullopt;
  if (s.serialSource == SerialSource::list) {
    std::variant<Batch, std::string> run = listRun(s, true);
    if (Batch* batch = std::get_if<Batch>(&run)) return std::move(*batch);
    return std::nullopt;
  }
  if (batchRefusal(s)) return std::nullopt;
  const Batch::Run run = runOf(s);
  const std::optional<SgtinFormat> oneDFormat = oneDFormatOf(s);
  const std::optional<SgtinFormat> twoDFormat = twoDFormatOf(s);
  const Batch::Layout layout = layoutOf(s);
  try {
    Batch::PayloadEncoder oneD, twoD;
    if (hasOneD(s.mode)) oneD = symbolEncoder(s, oneDFormat, s.oneDSymbology);
    if (hasTwoD(s.mode)) twoD = symbolEncoder(s, twoDFormat, s.twoDSymbology);
    return Batch::build(run, oneD, twoD, layout, elementsEncoder(s));
  } catch (const std::exception&) {
    // Any input that cannot be encoded means no batch; the data fields show the reason.
    return std::nullopt;
  }
}

std::optional<std::string> batchRefusal(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::nullopt;
  if (s.serialSource == SerialSource::list) {
    std::variant<Batch, std::string> run = listRun(s, false);
    if (std::string* refusal = std::get_if<std::string>(&run)) return std::move(*refusal);
    return std::nullopt;
  }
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
  // A list run takes its serials and their count from the list.
  if (s.serialSource == SerialSource::list) {
    const std::int64_t listColumns = std::clamp<std::int64_t>(s.batchColumns, 0, Batch::kMaxColumns);
    note(s.batchColumns, 0, Batch::kMaxColumns, "Columns",
         listColumns == 0 ? "as many columns as fit are used"
                          : std::to_string(listColumns) + " columns are used");
    return notes;
  }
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
