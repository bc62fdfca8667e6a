#include "state/serial_log_csv.h"

#include <algorithm>

#include "encoders/gs1/element_string.h"
#include "models/errors.h"

namespace kelm {
namespace {

constexpr std::string_view kSerialAi = "21";

struct CsvItem {
  std::string serial;
  Gs1Elements elements;
  std::int64_t page = 1;
};

Gs1Elements elementsOf(const std::string& bracketed) {
  if (bracketed.empty()) return {};
  try {
    return parseGs1Elements(bracketed);
  } catch (const FormatError&) {
    return {};  // an element string the encoders made always reads back; nothing to list else
  }
}

std::vector<CsvItem> csvItems(const AppSettings& s, const std::optional<Batch>& batch) {
  std::vector<CsvItem> items;
  if (isSerial(s.mode)) {
    if (!batch) return items;
    const std::int64_t perPage = batch->hasGrid() ? std::max<std::int64_t>(batch->perPage(), 1) : 0;
    items.reserve(batch->items.size());
    for (std::size_t i = 0; i < batch->items.size(); ++i) {
      const BatchItem& item = batch->items[i];
      items.push_back({.serial = item.serial(),
                       .elements = elementsOf(item.elements),
                       .page = perPage > 0 ? static_cast<std::int64_t>(i) / perPage + 1 : 0});
    }
    return items;
  }
  CsvItem item;
  if (s.data.kind == DataSourceKind::sgtin) {
    item.serial = s.data.serial;
    try {
      item.elements = elementsOf(s.data.encodeWith(s.data.serial, SgtinFormat::elementString));
    } catch (const std::exception&) {
    }
  }
  items.push_back(std::move(item));
  return items;
}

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

std::string serialLogCsv(const AppSettings& settings, const std::optional<Batch>& batch,
                         const std::vector<SerialLogRecord>& records) {
  if (records.empty()) return {};
  const std::vector<CsvItem> items = csvItems(settings, batch);
  std::vector<std::string> ais;  // in the order they first appear
  for (const CsvItem& item : items) {
    for (const Gs1Element& e : item.elements) {
      if (e.ai != kSerialAi && std::find(ais.begin(), ais.end(), e.ai) == ais.end()) {
        ais.push_back(e.ai);
      }
    }
  }
  const bool combined = isCombo(settings.mode);
  std::string text = "number,serial";
  for (const std::string& ai : ais) text += ",(" + ai + ")";
  text += combined ? ",1D payload,2D payload" : ",payload";
  text += ",page\r\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CsvItem* item = i < items.size() ? &items[i] : nullptr;
    text += std::to_string(i + 1);
    text += ',';
    if (item) text += csvField(item->serial);
    for (const std::string& ai : ais) {
      text += ',';
      if (!item) continue;
      const auto value = std::find_if(item->elements.begin(), item->elements.end(),
                                      [&](const Gs1Element& e) { return e.ai == ai; });
      if (value != item->elements.end()) text += csvField(value->value);
    }
    const SerialLogRecord& record = records[i];
    text += ',';
    if (combined) {
      text += csvField(record.oneD.value_or(""));
      text += ',';
      text += csvField(record.twoD.value_or(""));
    } else {
      text += csvField(record.line());
    }
    text += ',';
    if (item && item->page > 0) text += std::to_string(item->page);
    text += "\r\n";
  }
  return text;
}

}  // namespace kelm
