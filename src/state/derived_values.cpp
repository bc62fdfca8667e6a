#include "state/derived_values.h"

#include "models/errors.h"
#include "sizing/sizer.h"

namespace kelm {

std::optional<SizeResult> singleSizeFor(const AppSettings& settings) {
  if (isSerial(settings.mode) || isCombo(settings.mode)) return std::nullopt;
  if (!settings.data.resolve().isOk()) return std::nullopt;
  return Sizer::compute(settings.singleConfig());
}

std::optional<CombinedLabel> combinedLabelFor(const AppSettings& s) {
  if (s.mode != AppMode::combo) return std::nullopt;
  try {
    return CombinedLabel::fromSgtin(s.data, {
                                               .arrangement = s.arrangement,
                                               .ecLevel = s.ecLevel,
                                               .twoDSymbology = s.twoDSymbology,
                                               .barHeightMm = s.barHeightMm,
                                               .dpi = s.dpi,
                                               .xDimensionMm = s.xDimensionMm,
                                               .logoSideMm = s.logoSideMm,
                                               .logoEcBudget = s.logoEcBudget,
                                               .gapMm = s.labelGapMm,
                                               .paddingMm = s.labelPaddingMm,
                                           });
  } catch (const FormatError&) {
    return std::nullopt;
  } catch (const ArgumentError&) {
    return std::nullopt;
  }
}

std::string SerialLogRecord::line() const {
  if (oneD && twoD) return *oneD + " " + *twoD;
  return oneD ? *oneD : twoD.value_or(std::string());
}

SerialLogRecord serialLogRecord(const Batch& layout, const BatchItem& item) {
  SerialLogRecord record;
  if (item.oneDData) record.oneD = shownPayload(*item.oneDData, layout.oneD && layout.oneD->gs1);
  if (item.twoDData) record.twoD = shownPayload(*item.twoDData, layout.twoD && layout.twoD->gs1);
  // A sheet of neither symbol still numbers its items.
  if (!record.oneD && !record.twoD) record.oneD = item.serial();
  return record;
}

std::vector<SerialLogRecord> serialLogRecords(const AppSettings& settings,
                                              const std::optional<Batch>& batch,
                                              const std::optional<CombinedLabel>& label) {
  std::vector<SerialLogRecord> records;
  if (isSerial(settings.mode)) {
    if (!batch) return records;
    records.reserve(batch->items.size());
    for (const BatchItem& item : batch->items) records.push_back(serialLogRecord(*batch, item));
    return records;
  }
  if (settings.mode == AppMode::combo && label) {
    return {{.oneD = label->oneD.shownText(), .twoD = label->twoD.shownText()}};
  }
  const Resolution resolution = settings.data.resolve();
  if (!resolution.isOk()) return records;
  SerialLogRecord record;
  (hasTwoD(settings.mode) ? record.twoD : record.oneD) = resolution.shown();
  records.push_back(std::move(record));
  return records;
}

std::vector<std::string> serialLogFor(const AppSettings& settings,
                                      const std::optional<Batch>& batch,
                                      const std::optional<CombinedLabel>& label) {
  const std::vector<SerialLogRecord> records = serialLogRecords(settings, batch, label);
  std::vector<std::string> lines;
  lines.reserve(records.size());
  for (const SerialLogRecord& record : records) lines.push_back(record.line());
  return lines;
}

std::string serialLogText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += std::to_string(i + 1);
    text += '\t';
    text += lines[i];
  }
  return text;
}

}  // namespace kelm
