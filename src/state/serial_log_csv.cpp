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

// The serial and element string of item `i`, made on demand so that no table of a million
// parsed items is kept.
struct CsvSource {
  const AppSettings& settings;
  const std::optional<Batch>& batch;
  std::string singleElements;
  std::int64_t perPage = 0;

  CsvSource(const AppSettings& s, const std::optional<Batch>& b) : settings(s), batch(b) {
    if (isSerial(s.mode)) {
      if (batch && batch->hasGrid()) perPage = std::max<std::int64_t>(batch->grid().perPage, 1);
      return;
    }
    perPage = 1;  // the single code is one page
    if (s.data.kind != DataSourceKind::sgtin) return;
    try {
      singleElements = s.data.encodeWith(s.data.serial, SgtinFormat::elementString);
    } catch (const std::exception&) {
      // A data source that gives no element string has no AI values to list.
    }
  }
  bool serial() const { return isSerial(settings.mode); }
  std::size_t size() const { return serial() ? (batch ? batch->items.size() : 0) : 1; }
  std::string serialOf(std::size_t i) const {
    if (serial()) return batch->items[i].serial();
    return settings.data.kind == DataSourceKind::sgtin ? settings.data.serial : std::string();
  }
  const std::string& elementsOf(std::size_t i) const {
    return serial() ? batch->items[i].elements : singleElements;
  }
  std::int64_t pageOf(std::size_t i) const {
    return perPage > 0 ? static_cast<std::int64_t>(i) / perPage + 1 : 0;
  }
};

}  // namespace

std::string csvField(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

void writeSerialLogCsv(std::ostream& out, const AppSettings& settings,
                       const std::optional<Batch>& batch,
                       const std::vector<SerialLogRecord>& records) {
  if (records.empty()) return;
  const CsvSource source(settings, batch);
  const std::size_t items = std::min(source.size(), records.size());
  std::vector<std::string> ais;  // in the order they first appear
  for (std::size_t i = 0; i < items; ++i) {
    for (const Gs1Element& e : elementsOf(source.elementsOf(i))) {
      if (e.ai != kSerialAi && std::find(ais.begin(), ais.end(), e.ai) == ais.end()) {
        ais.push_back(e.ai);
      }
    }
  }
  const bool combined = isCombo(settings.mode);
  std::string row = "number,serial";
  for (const std::string& ai : ais) row += ",(" + ai + ")";
  row += combined ? ",1D payload,2D payload" : ",payload";
  out << row << ",page\r\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    row = std::to_string(i + 1);
    row += ',';
    const Gs1Elements elements = i < items ? elementsOf(source.elementsOf(i)) : Gs1Elements{};
    if (i < items) row += csvField(source.serialOf(i));
    for (const std::string& ai : ais) {
      row += ',';
      const auto value = std::find_if(elements.begin(), elements.end(),
                                      [&](const Gs1Element& e) { return e.ai == ai; });
      if (value != elements.end()) row += csvField(value->value);
    }
    const SerialLogRecord& record = records[i];
    row += ',';
    if (combined) {
      row += csvField(record.oneD.value_or(""));
      row += ',';
      row += csvField(record.twoD.value_or(""));
    } else {
      row += csvField(record.line());
    }
    row += ',';
    if (i < items && source.pageOf(i) > 0) row += std::to_string(source.pageOf(i));
    row += "\r\n";
    out << row;
  }
}

}  // namespace kelm
