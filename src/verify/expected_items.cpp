#include "verify/expected_items.h"

#include <variant>

#include "encoders/gs1/carried_dictionary.h"
#include "labels/serial_run.h"
#include "models/errors.h"
#include "sizing/dpi.h"
#include "state/derived_values.h"
#include "state/workspace_problem.h"
#include "verify/log_csv_fields.h"
#include "verify/scanned_gs1.h"
#include "verify/verify_error.h"

namespace kelm {
namespace {

double moduleMm(const EncodeConfig& config) {
  return static_cast<double>(Dpi::moduleDots(config.xDimensionMm, config.dpi)) * 25.4 / config.dpi;
}

ExpectedSymbol symbolOf(std::size_t item, std::string role, const EncodeConfig& config,
                        const std::string& payload) {
  ExpectedSymbol symbol{.item = item,
                        .role = std::move(role),
                        .symbology = config.symbology,
                        .payload = payload,
                        .xDimensionMm = moduleMm(config)};
  // GS1-128 reads an element string in parentheses as GS1 data too.
  if (config.gs1 || config.symbology == Symbology::gs1_128) {
    symbol.elements = shownGs1Elements(payload);
  }
  return symbol;
}

void addRecord(std::vector<ExpectedSymbol>& out, std::size_t item, const SerialLogRecord& record,
               const EncodeConfig* oneD, const EncodeConfig* twoD) {
  const bool both = record.oneD && record.twoD;
  if (record.oneD && oneD) out.push_back(symbolOf(item, both ? "1D" : "", *oneD, *record.oneD));
  if (record.twoD && twoD) out.push_back(symbolOf(item, both ? "2D" : "", *twoD, *record.twoD));
}

}  // namespace

std::string ExpectedSymbol::aim() const {
  if (!symbology) return "";
  return expectedAim(*symbology, elements.has_value() && carriesGs1(*symbology), payload);
}

std::optional<Gs1Elements> shownGs1Elements(const std::string& payload) {
  if (!payload.starts_with("(")) return std::nullopt;
  try {
    Gs1Elements elements = parseGs1Elements(payload);
    for (const Gs1Element& e : elements) {
      if (gs1Dictionary().find(e.ai) == nullptr) return std::nullopt;
    }
    return elements;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<ExpectedSymbol> expectedFromDesign(const AppSettings& settings) {
  std::vector<ExpectedSymbol> out;
  if (isSerial(settings.mode)) {
    std::variant<SerialRun, std::string> made = SerialRun::of(settings);
    if (const std::string* refusal = std::get_if<std::string>(&made)) throw VerifyError(*refusal);
    const SerialRun& run = std::get<SerialRun>(made);
    const Batch& layout = run.layout();
    const EncodeConfig* oneD = layout.oneD ? &*layout.oneD : nullptr;
    const EncodeConfig* twoD = layout.twoD ? &*layout.twoD : nullptr;
    out.reserve(run.size() * ((oneD ? 1 : 0) + (twoD ? 1 : 0)));
    run.forEach(0, run.size(), [&](std::size_t index, const BatchItem& item) {
      addRecord(out, index + 1, serialLogRecord(layout, item), oneD, twoD);
    });
    return out;
  }
  const std::optional<CombinedLabel> label = combinedLabelFor(settings);
  const std::vector<SerialLogRecord> records = serialLogRecords(settings, std::nullopt, label);
  if (records.empty()) {
    throw VerifyError(nothingToShow(settings).value_or("the design has no codes"));
  }
  if (label) {
    addRecord(out, 1, records.front(), &label->oneD, &label->twoD);
  } else {
    const EncodeConfig config = settings.singleConfig();
    addRecord(out, 1, records.front(), &config, &config);
  }
  return out;
}

std::vector<ExpectedSymbol> expectedFromLog(std::istream& csv) {
  std::vector<ExpectedSymbol> out;
  std::vector<std::vector<std::string>> rows = readCsvRows(csv);
  if (rows.empty()) throw VerifyError("the log is empty");
  const std::vector<std::string>& header = rows.front();
  const auto column = [&](std::string_view name) -> int {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
  };
  const int number = column("number");
  const int payload = column("payload");
  const int oneD = column("1D payload");
  const int twoD = column("2D payload");
  const int file = column("file");
  const int page = column("page");
  if (number < 0 || (payload < 0 && (oneD < 0 || twoD < 0))) {
    throw VerifyError("the log has no \"number\" and \"payload\" columns: it is not the "
                      "reconciliation log kelm log --csv writes");
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row.size() != header.size()) {
      throw VerifyError("line " + std::to_string(r + 1) + " of the log has " +
                        std::to_string(row.size()) + " fields, its header " +
                        std::to_string(header.size()));
    }
    std::size_t item = 0;
    try {
      item = std::stoul(row[number]);
    } catch (const std::exception&) {
      throw VerifyError("line " + std::to_string(r + 1) + " of the log has no item number");
    }
    const auto add = [&](int at, std::string role) {
      ExpectedSymbol symbol{.item = item, .role = std::move(role), .payload = row[at]};
      symbol.elements = shownGs1Elements(symbol.payload);
      if (file >= 0) symbol.file = row[file];
      if (page >= 0) symbol.page = std::atoi(row[page].c_str());
      out.push_back(std::move(symbol));
    };
    if (payload >= 0) {
      add(payload, "");
    } else {
      add(oneD, "1D");
      add(twoD, "2D");
    }
  }
  return out;
}

}  // namespace kelm
