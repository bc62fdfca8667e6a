#include "labels/serial_run.h"

#include <algorithm>
#include <new>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "models/gs1_text.h"
#include "models/message_text.h"
#include "symbols/barcode_factory.h"
#include "symbols/payload_rules.h"
#include "symbols/sgtin_run_encoders.h"

namespace kelm {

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

// An encoder that gives an empty payload for a serial it refuses: the element string for the log
// leaves the symbols' own encoders to decide whether the item exists.
Batch::PayloadEncoder forgiving(DataSourceInput::SerialEncoder encoder) {
  return [encoder = std::move(encoder)](const std::string& serial) {
    try {
      return encoder(serial);
    } catch (const std::bad_alloc&) {
      throw;  // not the serial's fault: the command says it ran out of memory
    } catch (const std::exception&) {
      return std::string();
    }
  };
}

// The element string of each serial, for the log; none where the design has no GS1 data.
Batch::PayloadEncoder elementsEncoder(const AppSettings& s) {
  if (s.data.kind != DataSourceKind::sgtin) return {};
  try {
    return forgiving(s.data.serialEncoder(SgtinFormat::elementString));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

// `encoder`'s payloads as a symbol of `symbology` takes them: an element string stays in bracket
// form for a GS1 symbol and is plain text with its AIs in parentheses for any other.
Batch::PayloadEncoder shownBy(const AppSettings& s, DataSourceInput::SerialEncoder encoder,
                              std::optional<SgtinFormat> format, Symbology symbology) {
  if (!s.data.isGs1ElementString(format) || carriesGs1(symbology)) return encoder;
  return [encoder = std::move(encoder)](const std::string& serial) {
    return gs1Shown(encoder(serial));
  };
}

Batch::PayloadEncoder symbolEncoder(const AppSettings& s, std::optional<SgtinFormat> format,
                                    Symbology symbology) {
  return shownBy(s, s.data.serialEncoder(format), format, symbology);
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
  } catch (const std::bad_alloc&) {
    throw;  // a refusal would name the allocator, not the item
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  const std::size_t limit = PayloadRules::maxBytes(symbology);
  if (payload.size() <= limit) return std::nullopt;
  return "Each code's payload would be " + std::to_string(payload.size()) + " bytes; " +
         std::string(label(symbology)) + " holds at most " + std::to_string(limit) + " bytes.";
}

// Why the symbols of a sheet could not carry `serial` with the data of `rowSettings`, or none.
std::optional<std::string> symbolsRefusal(const AppSettings& s, const AppSettings& rowSettings,
                                          const std::string& serial) {
  std::optional<std::string> refusal;
  if (hasOneD(s.mode)) {
    refusal = payloadRefusal(rowSettings, serial, oneDFormatOf(s), s.oneDSymbology);
  }
  if (!refusal && hasTwoD(s.mode)) {
    refusal = payloadRefusal(rowSettings, serial, twoDFormatOf(s), s.twoDSymbology);
  }
  return refusal;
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
// the design's (a blank cell keeps the design's), and further AIs join the design's own.
AppSettings rowSettings(const AppSettings& s, const std::vector<std::string>& ais,
                        const std::vector<std::string>& values) {
  DataSourceInput data = s.data;
  for (std::size_t i = 0; i < ais.size(); ++i) {
    if (values[i].empty()) continue;
    if (ais[i] == "10") {
      data.lot = values[i];
    } else if (ais[i] == "17") {
      data.expiry = values[i];
    } else {
      data.extraAis += "[" + ais[i] + "]" + values[i];
    }
  }
  return s.copyWith({.data = std::move(data)});
}

// `text` with every digit as "0".
std::string digitShape(std::string_view text) {
  std::string shape(text);
  std::replace_if(
      shape.begin(), shape.end(), [](char c) { return c >= '1' && c <= '9'; }, '0');
  return shape;
}

// `text` with every digit as "0", every capital as "A" and every small letter as "a": characters
// of one class are alike to every encoder (one QR Code mode, one Data Matrix and Code 128 set, one
// byte a payload, allowed alike by GS1's character sets) and to the caption, whose face sets each
// in one cell, so values of one shape make payloads and codes of one size.
std::string classShape(std::string_view text) {
  std::string shape(text);
  for (char& c : shape) {
    if (c >= '0' && c <= '9') c = '0';
    else if (c >= 'A' && c <= 'Z') c = 'A';
    else if (c >= 'a' && c <= 'z') c = 'a';
  }
  return shape;
}

// The bytes of an item's payloads: a longer payload may need a larger code.
std::size_t payloadBytes(const BatchItem& item) {
  return item.oneDData.value_or("").size() + item.twoDData.value_or("").size();
}

// Whether every symbol of `larger` is at least as large as `batch`'s, and one larger.
bool holdsLargerCodes(const Batch& larger, const Batch& batch) {
  const auto size = [](const std::optional<SizeResult>& r) {
    return r ? std::pair(r->drawn.widthPx, r->drawn.heightPx) : std::pair<std::int64_t, std::int64_t>();
  };
  const auto oneD = std::pair(size(larger.oneDSize), size(batch.oneDSize));
  const auto twoD = std::pair(size(larger.twoDSize), size(batch.twoDSize));
  const auto notSmaller = [](const auto& p) {
    return p.first.first >= p.second.first && p.first.second >= p.second.second;
  };
  return notSmaller(oneD) && notSmaller(twoD) && (oneD.first != oneD.second || twoD.first != twoD.second);
}

// The encoder's refusal of a symbol of the batch, or none.
std::optional<std::string> sizeRefusal(const Batch& batch) {
  for (const auto* size : {&batch.oneDSize, &batch.twoDSize}) {
    if (*size && (*size)->refusal) return (*size)->refusal;
  }
  return std::nullopt;
}

// Items whose captions are measured together while the run is laid out.
constexpr std::size_t kCaptionBatch = 4096;
// Rows of one set of values (one lot) are made with the same encoders: a few sets are kept.
constexpr std::size_t kCachedGroups = 64;

}  // namespace

// The encoders of the rows that share their column values, so that the design's data is checked
// once per distinct set of values, not once per row.
struct SerialRun::Group {
  Batch::PayloadEncoder oneD;
  Batch::PayloadEncoder twoD;
  Batch::PayloadEncoder elements;

  // Throws what the data source throws for data it cannot encode.
  static Group of(const AppSettings& s, const AppSettings& rows) {
    Group group;
    if (hasOneD(s.mode)) group.oneD = symbolEncoder(rows, oneDFormatOf(s), s.oneDSymbology);
    if (hasTwoD(s.mode)) group.twoD = symbolEncoder(rows, twoDFormatOf(s), s.twoDSymbology);
    group.elements = elementsEncoder(rows);
    return group;
  }

  // The same for an SGTIN design, the rows' data being `head` (SgtinRunEncoders::rowHead).
  static Group ofSgtin(const AppSettings& s, const SgtinRunEncoders& encoders,
                       const Gs1Elements& head) {
    Group group;
    const auto symbol = [&](std::optional<SgtinFormat> format, Symbology symbology) {
      return shownBy(s, encoders.encoder(head, format), format, symbology);
    };
    if (hasOneD(s.mode)) group.oneD = symbol(oneDFormatOf(s), s.oneDSymbology);
    if (hasTwoD(s.mode)) group.twoD = symbol(twoDFormatOf(s), s.twoDSymbology);
    group.elements = forgiving(encoders.encoder(head, SgtinFormat::elementString));
    return group;
  }
};

// Makes the items of a run one at a time, keeping the encoders of the last few groups.
class SerialRun::Maker {
 public:
  explicit Maker(const SerialRun& run) : run_(run) {
    if (run.settings_.data.kind == DataSourceKind::sgtin) sgtin_.emplace(run.settings_.data);
  }

  BatchItem make(std::size_t index) {
    const Group& group = groupFor(run_.groupOf(index));
    BatchItem item;
    if (run_.list_) {
      item.number = run_.serialOf(index);
    } else {
      item.prefix = run_.sequence_.prefix;
      item.number =
          paddedNumber(run_.sequence_.start + static_cast<std::int64_t>(index), run_.sequence_.padding);
    }
    const std::string serial = item.serial();
    if (group.oneD) item.oneDData = group.oneD(serial);
    if (group.twoD) item.twoDData = group.twoD(serial);
    if (group.elements) item.elements = group.elements(serial);
    return item;
  }

 private:
  const Group& groupFor(std::size_t index) {
    if (const auto at = groups_.find(index); at != groups_.end()) return at->second;
    if (groups_.size() >= kCachedGroups) groups_.clear();
    return groups_.emplace(index, makeGroup(index)).first->second;
  }

  // A set of list values is checked for its own values alone: the design's data was checked
  // when the maker was made.
  Group makeGroup(std::size_t index) const {
    if (!sgtin_) return Group::of(run_.settings_, run_.groupSettings(index));
    const Gs1Elements head = run_.list_
                                 ? sgtin_->rowHead(run_.list_->ais, run_.list_->values(index))
                                 : sgtin_->rowHead({}, {});
    return Group::ofSgtin(run_.settings_, *sgtin_, head);
  }

  const SerialRun& run_;
  std::optional<SgtinRunEncoders> sgtin_;
  std::unordered_map<std::size_t, Group> groups_;
};

std::string SerialRun::serialOf(std::size_t index) const {
  if (list_) return std::string(list_->serial(index));
  return sequence_.prefix +
         paddedNumber(sequence_.start + static_cast<std::int64_t>(index), sequence_.padding);
}

std::size_t SerialRun::groupOf(std::size_t index) const {
  return list_ ? list_->valueSet(index) : 0;
}

AppSettings SerialRun::groupSettings(std::size_t group) const {
  if (!list_) return settings_;
  return rowSettings(settings_, list_->ais, list_->values(group));
}

namespace {

// Why a sequence run cannot be made: its last running number would pass Batch::kMaxNumber, or
// the symbols cannot carry its shortest or longest serial.
std::optional<std::string> sequenceRefusal(const AppSettings& s) {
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
    if (auto refusal = symbolsRefusal(s, s, run.prefix + paddedNumber(number, run.padding))) {
      return refusal;
    }
  }
  return std::nullopt;
}

// Value sets that differ only in the class of each character of a lot (see classShape) make
// payloads of one length, codes of one size and captions of one width: each set's shape,
// numbered, so that such sets are checked and measured once, not once a row. Other columns are
// taken as they are (a date's digits matter).
std::vector<std::uint32_t> valueShapes(const SerialList& list) {
  std::vector<std::uint32_t> shapes(list.valueSetCount());
  const auto lot = std::find(list.ais.begin(), list.ais.end(), "10");
  if (lot == list.ais.end()) {
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = static_cast<std::uint32_t>(i);
    return shapes;
  }
  const auto lotColumn = static_cast<std::size_t>(lot - list.ais.begin());
  std::unordered_map<std::string, std::uint32_t> ids;
  std::string key;
  for (std::size_t set = 0; set < shapes.size(); ++set) {
    key.clear();
    for (std::size_t i = 0; i < list.ais.size(); ++i) {
      const std::string_view value = list.value(set, i);
      if (i == lotColumn) {
        key += classShape(value);
      } else {
        key += value;
      }
      key += '\x1F';  // no value holds a control character
    }
    shapes[set] = ids.emplace(key, static_cast<std::uint32_t>(ids.size())).first->second;
  }
  return shapes;
}

// How long a serial makes a payload: a Digital Link writes each character outside its
// unreserved set as three.
std::size_t encodedWeight(std::string_view serial) {
  std::size_t weight = serial.size();
  for (const char c : serial) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (!unreserved) weight += 2;
  }
  return weight;
}

std::string listPlace(const AppSettings& s, std::size_t line) {
  return "Serial list " + quotedPath(s.serialListPath) + ", line " + std::to_string(line) + ": ";
}

}  // namespace

ListRows ListRows::of(SerialList read) {
  constexpr std::size_t kNone = SIZE_MAX;
  ListRows rows;
  auto list = std::make_shared<const SerialList>(std::move(read));
  const std::vector<std::uint32_t> shapes = valueShapes(*list);
  const std::size_t count =
      shapes.empty() ? 0 : *std::max_element(shapes.begin(), shapes.end()) + 1;
  rows.valueShapeRows.assign(count, {kNone, kNone});
  std::vector<std::size_t> longestWeight(count, 0);
  std::unordered_map<std::string, std::uint32_t> serialShapes;
  std::vector<std::uint32_t> serialShapeOf;
  std::unordered_set<std::uint64_t> seen;
  std::string shape;
  for (std::size_t row = 0; row < list->size(); ++row) {
    const std::string_view serial = list->serial(row);
    const std::uint32_t valueShape = shapes[list->valueSet(row)];
    const std::size_t weight = encodedWeight(serial);
    ShapeRows& of = rows.valueShapeRows[valueShape];
    if (of.first == kNone) of.first = row;
    if (of.longest == kNone || weight > longestWeight[valueShape]) {
      of.longest = row;
      longestWeight[valueShape] = weight;
    }
    shape = classShape(serial);
    const std::uint32_t serialShape =
        serialShapes.emplace(shape, static_cast<std::uint32_t>(serialShapes.size())).first->second;
    if (seen.insert((std::uint64_t{valueShape} << 32) | serialShape).second) {
      rows.firstOfShape.push_back(row);
    }
  }
  rows.list = std::move(list);
  return rows;
}

std::variant<ListRows, std::string> readListRows(const AppSettings& s) {
  if (s.serialListPath.empty()) {
    return std::string("The serial source is a list, but no list file is named.");
  }
  try {
    return ListRows::of(readSerialList(s.serialListPath));
  } catch (const SerialListError& e) {
    if (e.namesFile()) return std::string(e.what());
    return "Serial list " + quotedPath(s.serialListPath) + (e.line() == 0 ? ": " : ", ") +
           e.what();
  }
}

std::optional<std::string> listRefusal(const AppSettings& s, const ListRows& rows) {
  const SerialList& list = *rows.list;
  for (const ListRows::ShapeRows& shape : rows.valueShapeRows) {
    if (shape.first == SIZE_MAX) continue;
    const AppSettings rowData = rowSettings(s, list.ais, list.values(list.valueSet(shape.longest)));
    const std::string serial(list.serial(shape.longest));
    if (auto refusal = symbolsRefusal(s, rowData, serial)) {
      // A fault of the design's own data is the design's, not the list's line.
      if (symbolsRefusal(s, s, serial) == refusal) return refusal;
      return listPlace(s, list.line(shape.first)) + *refusal;
    }
  }
  return std::nullopt;
}

namespace {

// The list of a list run, read and checked: every set of values a row holds can be encoded
// with the longest serial that holds it. Otherwise why not, naming the file and the line.
std::variant<std::shared_ptr<const ListRows>, std::string> checkedList(const AppSettings& s) {
  std::variant<ListRows, std::string> read = readListRows(s);
  if (std::string* refusal = std::get_if<std::string>(&read)) return std::move(*refusal);
  auto rows = std::make_shared<const ListRows>(std::move(std::get<ListRows>(read)));
  if (auto refusal = listRefusal(s, *rows)) return std::move(*refusal);
  return rows;
}

}  // namespace

std::variant<SerialRun, std::string> SerialRun::of(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::string("the workspace has no serialized sheet");
  if (s.serialSource == SerialSource::list) {
    auto rows = checkedList(s);
    if (std::string* refusal = std::get_if<std::string>(&rows)) return std::move(*refusal);
    return of(s, std::get<std::shared_ptr<const ListRows>>(rows));
  }
  return laidOut(s, nullptr);
}

std::variant<SerialRun, std::string> SerialRun::of(const AppSettings& s,
                                                   std::shared_ptr<const ListRows> rows) {
  if (!isSerial(s.mode)) return std::string("the workspace has no serialized sheet");
  return laidOut(s, std::move(rows));
}

std::variant<SerialRun, std::string> SerialRun::laidOut(const AppSettings& s,
                                                        std::shared_ptr<const ListRows> rows) {
  SerialRun run;
  run.settings_ = s;
  if (rows) {
    run.list_ = rows->list;
    run.size_ = run.list_->size();
  } else {
    if (auto refusal = sequenceRefusal(s)) return std::move(*refusal);
    run.sequence_ = runOf(s);
    run.size_ = static_cast<std::size_t>(run.sequence_.count);
  }
  try {
    // The symbols are sized for the run's largest item, so that no code runs into its neighbour
    // or past its label's edge; the captions' room is that of the longest. Both are measured once
    // for each group and shape of serial (digits differ only in their value, so items of one
    // shape have payloads of one length and make codes of one size).
    Maker maker(run);
    const Batch::Layout layout = layoutOf(s);
    run.layout_ = Batch::fromItems({maker.make(0)}, layout);
    std::size_t longestPayload = payloadBytes(maker.make(0));
    std::vector<BatchItem> captions;
    // The items that can differ from those before them: a list's first of each shape; of running
    // numbers, each whose digits' shape differs from the one before.
    std::vector<std::size_t> candidates;
    if (rows) {
      candidates = rows->firstOfShape;
    } else {
      std::string shape = digitShape(run.serialOf(0));
      for (std::size_t i = 1; i < run.size_; ++i) {
        std::string next = digitShape(run.serialOf(i));
        if (next == shape) continue;
        shape = std::move(next);
        candidates.push_back(i);
      }
    }
    for (const std::size_t i : candidates) {
      if (i == 0) continue;
      BatchItem item = maker.make(i);
      if (const std::size_t bytes = payloadBytes(item); bytes > longestPayload) {
        longestPayload = bytes;
        // A larger code widens the cell; captions fitted to a narrower one keep their lines,
        // which is never too few.
        Batch larger = Batch::fromItems({item}, layout);
        // An item the design can encode but this item's symbol cannot hold is named.
        if (const auto refusal = sizeRefusal(larger); refusal && !sizeRefusal(run.layout_))
          return run.itemRefusal(i, *refusal);
        if (holdsLargerCodes(larger, run.layout_)) {
          larger.twoDCaptionLines = std::max(larger.twoDCaptionLines, run.layout_.twoDCaptionLines);
          larger.oneDCaptionLines = std::max(larger.oneDCaptionLines, run.layout_.oneDCaptionLines);
          run.layout_ = std::move(larger);
          run.reference_ = i;
        }
      }
      captions.push_back(std::move(item));
      if (captions.size() == kCaptionBatch) {
        run.layout_.fitCaptions(captions);
        captions.clear();
      }
    }
    run.layout_.fitCaptions(captions);
    run.layout_.items.clear();
    run.layout_.runItems = run.size_;
  } catch (const std::bad_alloc&) {
    throw;  // not a fault of the data: the caller says so
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return run;
}

Batch SerialRun::batch(std::size_t first, std::size_t last) const {
  last = std::min(last, size_);
  first = std::min(first, last);
  Batch part = layout_;
  part.firstItem = first;
  part.items.reserve(last - first);
  Maker maker(*this);
  for (std::size_t i = first; i < last; ++i) part.items.push_back(maker.make(i));
  return part;
}

std::string SerialRun::itemRefusal(std::size_t index, const std::string& reason) const {
  if (!list_) return "Serial " + quotedExcerpt(serialOf(index)) + ": " + reason;
  return "Serial list " + quotedPath(settings_.serialListPath) + ", line " +
         std::to_string(list_->line(index)) + " (serial " + quotedExcerpt(serialOf(index)) +
         "): " + reason;
}

std::vector<std::size_t> SerialRun::firstOfEachGroup() const {
  if (!list_) return {0};
  std::vector<std::size_t> firsts;
  std::vector<bool> seen(list_->valueSetCount());
  for (std::size_t i = 0; i < size_; ++i) {
    if (seen[list_->valueSet(i)]) continue;
    seen[list_->valueSet(i)] = true;
    firsts.push_back(i);
  }
  return firsts;
}

std::vector<std::size_t> SerialRun::firstOfEachAiSet() const {
  if (!list_) return {0};
  std::vector<std::size_t> firsts;
  std::unordered_set<std::vector<bool>> seen;
  std::vector<bool> filled(list_->ais.size());
  std::vector<bool> setSeen(list_->valueSetCount());
  for (std::size_t i = 0; i < size_; ++i) {
    const std::size_t set = list_->valueSet(i);
    if (setSeen[set]) continue;
    setSeen[set] = true;
    for (std::size_t column = 0; column < filled.size(); ++column) {
      filled[column] = !list_->value(set, column).empty();
    }
    if (seen.insert(filled).second) firsts.push_back(i);
  }
  return firsts;
}

void SerialRun::forEach(std::size_t first, std::size_t last, const Visitor& visit) const {
  last = std::min(last, size_);
  Maker maker(*this);
  for (std::size_t i = first; i < last; ++i) visit(i, maker.make(i));
}

bool isListRun(const AppSettings& s) {
  return isSerial(s.mode) && s.serialSource == SerialSource::list;
}

std::optional<Batch> buildBatchFor(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::nullopt;
  std::variant<SerialRun, std::string> run = SerialRun::of(s);
  const SerialRun* made = std::get_if<SerialRun>(&run);
  if (made == nullptr) return std::nullopt;
  try {
    return made->batch(0, made->size());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // Any input that cannot be encoded means no batch; the data fields show the reason.
    return std::nullopt;
  }
}

std::optional<std::string> batchRefusal(const AppSettings& s) {
  if (!isSerial(s.mode)) return std::nullopt;
  if (s.serialSource != SerialSource::list) return sequenceRefusal(s);
  auto rows = checkedList(s);
  if (std::string* refusal = std::get_if<std::string>(&rows)) return std::move(*refusal);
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
  const std::int64_t columns = std::clamp<std::int64_t>(s.batchColumns, 0, Batch::kMaxColumns);
  const auto noteColumns = [&] {
    note(s.batchColumns, 0, Batch::kMaxColumns, "Columns",
         columns == 0 ? "as many columns as fit are used"
                      : std::to_string(columns) + (columns == 1 ? " column is used" : " columns are used"));
  };
  // A list run takes its serials and their count from the list.
  if (s.serialSource == SerialSource::list) {
    noteColumns();
    return notes;
  }
  note(s.batchStart, 0, Batch::kMaxNumber, "Start",
       "numbering starts at " + std::to_string(run.start));
  note(s.batchCount, 1, Batch::kMaxCount, "Count",
       "the sheet has " + std::to_string(run.count) + (run.count == 1 ? " code" : " codes"));
  note(s.batchPadding, 0, Batch::kMaxPadding, "Zero-pad digits",
       run.padding == 0 ? "numbers are not padded"
                        : "numbers are padded to " + std::to_string(run.padding) + " digits");
  noteColumns();
  return notes;
}

}  // namespace kelm
