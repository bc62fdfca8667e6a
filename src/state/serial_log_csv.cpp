#include "state/serial_log_csv.h"

#include <algorithm>

#include "encoders/gs1/element_string.h"
#include "models/errors.h"

namespace kelm {
namespace {

constexpr std::string_view kSerialAi = "21";

Gs1Elements elementsOf(const std::string& bracketed) {
  if (bracketed.empty()) return {};
  try {
    return parseGs1Elements(bracketed);
  } catch (const FormatError&) {
    return {};  // an element string the encoders made always reads back; nothing to list else
  }
}

// The element string of the workspace's single code, or empty when it carries no GS1 data.
std::string singleElements(const AppSettings& s) {
  if (s.data.kind != DataSourceKind::sgtin) return {};
  try {
    return s.data.encodeWith(s.data.serial, SgtinFormat::elementString);
  } catch (const std::exception&) {
    return {};  // a data source that gives no element string has no AI values to list
  }
}

// The value of `ai` in an element string in bracket form, or none. No value holds a '[' (no GS1
// character set has it), so each "[AI]" starts an element.
std::optional<std::string_view> bracketedValue(std::string_view bracketed, std::string_view ai) {
  std::size_t at = 0;
  while ((at = bracketed.find('[', at)) != std::string_view::npos) {
    const std::size_t close = bracketed.find(']', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::size_t end = std::min(bracketed.find('[', close), bracketed.size());
    if (bracketed.substr(at + 1, close - at - 1) == ai) {
      return bracketed.substr(close + 1, end - close - 1);
    }
    at = end;
  }
  return std::nullopt;
}

}  // namespace

std::string csvField(std::string_view text) {
  // A leading ' is marked too, so that the one rule reads every field back exactly.
  const bool formula =
      !text.empty() && std::string_view("=+-@'\t\r").find(text.front()) != std::string_view::npos;
  const bool quoted = formula || text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = formula ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

SerialLogCsv::SerialLogCsv(std::ostream& out, bool combined, std::vector<std::string> ais)
    : out_(out), combined_(combined), ais_(std::move(ais)) {
  row_ = "number,serial";
  for (const std::string& ai : ais_) row_ += ",(" + ai + ")";
  row_ += combined_ ? ",1D payload,2D payload" : ",payload";
  out_ << row_ << ",file,page\r\n";
}

void SerialLogCsv::write(std::size_t number, const SerialLogRow& row) {
  row_ = std::to_string(number);
  row_ += ',';
  row_ += csvField(row.serial);
  for (const std::string& ai : ais_) {
    row_ += ',';
    if (const auto value = bracketedValue(row.elements, ai)) row_ += csvField(*value);
  }
  row_ += ',';
  if (combined_) {
    row_ += csvField(row.record.oneD.value_or(""));
    row_ += ',';
    row_ += csvField(row.record.twoD.value_or(""));
  } else {
    row_ += csvField(row.record.line());
  }
  row_ += ',';
  row_ += csvField(row.place.file);
  row_ += ',';
  if (row.place.page > 0) row_ += std::to_string(row.place.page);
  row_ += "\r\n";
  out_ << row_;
}

std::vector<std::string> SerialLogCsv::aiColumns(const std::vector<std::string>& elementStrings) {
  std::vector<std::string> ais;
  for (const std::string& bracketed : elementStrings) {
    for (const Gs1Element& e : elementsOf(bracketed)) {
      if (e.ai != kSerialAi && std::find(ais.begin(), ais.end(), e.ai) == ais.end()) {
        ais.push_back(e.ai);
      }
    }
  }
  return ais;
}

void writeRunLogCsv(std::ostream& out, const AppSettings& settings, const SerialRun& run,
                    const RunFiles& files) {
  // Items whose list cells are blank in the same columns carry the same AIs: the first of each
  // such set names the columns.
  std::vector<std::string> samples;
  for (const std::size_t first : run.firstOfEachAiSet()) {
    run.forEach(first, first + 1,
                [&](std::size_t, const BatchItem& item) { samples.push_back(item.elements); });
  }
  SerialLogCsv csv(out, isCombo(settings.mode), SerialLogCsv::aiColumns(samples));
  samples = {};
  SerialLogRow row;
  std::optional<std::size_t> part;  // the file named in row.place
  run.forEach(0, run.size(), [&](std::size_t index, const BatchItem& item) {
    row.serial = item.serial();
    row.elements = item.elements;
    row.record = serialLogRecord(run.layout(), item);
    if (part != files.partOf(index)) {
      row.place = files.place(index);
      part = files.partOf(index);
    }
    row.place.page = files.pageOf(index);
    csv.write(index + 1, row);
  });
}

void writeSerialLogCsv(std::ostream& out, const AppSettings& settings,
                       const std::optional<Batch>& batch,
                       const std::vector<SerialLogRecord>& records,
                       const std::optional<std::string>& file) {
  if (records.empty()) return;
  const bool serial = isSerial(settings.mode);
  const std::size_t items = std::min(serial ? (batch ? batch->items.size() : 0) : 1, records.size());
  const std::string single = serial ? std::string() : singleElements(settings);
  const auto elementsAt = [&](std::size_t i) -> const std::string& {
    return serial ? batch->items[i].elements : single;
  };
  std::vector<std::string> samples;
  for (std::size_t i = 0; i < items; ++i) samples.push_back(elementsAt(i));
  SerialLogCsv csv(out, isCombo(settings.mode), SerialLogCsv::aiColumns(samples));
  RunFiles files = RunFiles::of(settings, batch, file.value_or(suggestedExportName(settings.mode)));
  files.perFile = 0;  // a batch made whole is written whole, in one file
  for (std::size_t i = 0; i < records.size(); ++i) {
    SerialLogRow row{.record = records[i]};
    if (i < items) {
      row.elements = elementsAt(i);
      if (serial) {
        row.serial = batch->items[i].serial();
      } else if (settings.data.kind == DataSourceKind::sgtin) {
        row.serial = settings.data.serial;
      }
      row.place = files.place(i);
    }
    csv.write(i + 1, row);
  }
}

}  // namespace kelm
