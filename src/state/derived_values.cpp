/*
 * Computes what the window shows from the settings: the single code's size, the combined label,
 * the live batch or sheet, the Data card's first-item text and the serial log. liveSheetFor also
 * asks ListScans, which caches the list file and its check. The batch or sheet made here feeds
 * firstItemResolution and serialLogRecords, which turn its items into the payload text people
 * read. Failures to build a label or batch become an empty optional or a refusal string, not an
 * exception. The exception is liveSheetFor, which rethrows memory exhaustion.
 */
#include "state/derived_values.h"

#include <algorithm>
#include <variant>

#include "labels/serial_run.h"
#include "models/errors.h"
#include "sizing/sizer.h"

namespace kelm {

std::optional<SizeResult> singleSizeFor(const AppSettings& settings) {
  // Serialized and combined modes have no single code, and a data source that does not resolve has
  // nothing to size, so Sizer runs only after both tests pass.
  if (isSerial(settings.mode) || isCombo(settings.mode)) return std::nullopt;
  if (!settings.data.resolve().isOk()) return std::nullopt;
  return Sizer::compute(settings.singleConfig());
}

std::optional<CombinedLabel> combinedLabelFor(const AppSettings& s) {
  if (s.mode != AppMode::combo) return std::nullopt;
  // An invalid GTIN or serial comes out of fromSgtin as FormatError or ArgumentError, and both
  // mean no label. Any other exception propagates to the caller.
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

std::optional<Batch> liveBatchFor(const AppSettings& settings) {
  // Running-number sheets and other modes go through buildBatchFor unchanged; only list runs are
  // cut down to a preview.
  if (!isListRun(settings)) return buildBatchFor(settings);
  // SerialRun::of yields either the run or a refusal string. The refusal is dropped here because
  // this function returns only the batch.
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  const SerialRun* run = std::get_if<SerialRun>(&made);
  if (run == nullptr || run->size() == 0) return std::nullopt;
  try {
    // At most the first kLiveListItems items are built: a 1000-row list yields 300 items, a 40-row
    // list all 40.
    return run->batch(0, std::min(run->size(), kLiveListItems));
  } catch (const std::exception&) {
    // Any item that cannot be encoded means no batch, as buildBatchFor has it.
    return std::nullopt;
  }
}

LiveSheet liveSheetFor(const AppSettings& settings, ListScans& scans) {
  // Outside list runs no file is read. A serialized sheet that fails takes batchRefusal's text as
  // its reason; other modes simply have no batch.
  if (!isListRun(settings)) {
    LiveSheet sheet{.batch = buildBatchFor(settings)};
    if (!sheet.batch && isSerial(settings.mode)) sheet.refusal = batchRefusal(settings);
    return sheet;
  }
  ListScans::Status status = scans.status(settings);
  // Unset rows mean either a refusal or a read still pending, and both are passed on so the view
  // can say why there is no sheet.
  if (!status.rows) return {.refusal = std::move(status.refusal), .pending = status.pending};
  std::variant<SerialRun, std::string> made = SerialRun::of(settings, status.rows);
  if (std::string* refusal = std::get_if<std::string>(&made)) return {.refusal = std::move(*refusal)};
  // The run is held by a shared pointer so the sheet and the full log can keep reading the same
  // run after this returns.
  auto run = std::make_shared<const SerialRun>(std::move(std::get<SerialRun>(made)));
  if (run->size() == 0) return {.refusal = "the list holds no serials"};
  try {
    return {.batch = run->batch(0, std::min(run->size(), kLiveListItems)), .run = std::move(run)};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return {.refusal = e.what()};
  }
}

Resolution firstItemResolution(const AppSettings& settings, const std::optional<Batch>& batch,
                               const std::optional<std::string>& sheetRefusal) {
  // Non-serial modes show the single code's own resolution.
  if (!isSerial(settings.mode)) return settings.data.resolve();
  // With items, the first item's payloads are shown, in GS1 reading form when that symbol is GS1.
  // An item with neither payload falls back to its serial.
  if (batch && !batch->items.empty()) {
    const BatchItem& item = batch->items.front();
    std::string shown;
    if (item.oneDData) shown = shownPayload(*item.oneDData, batch->oneD && batch->oneD->gs1);
    if (item.twoDData) {
      if (!shown.empty()) shown += "\n";
      shown += shownPayload(*item.twoDData, batch->twoD && batch->twoD->gs1);
    }
    return Resolution::ok(shown.empty() ? item.serial() : shown);
  }
  // With no batch on a running-number sheet, the first serial is rebuilt from prefix, start and
  // padding and then resolved. A data error on it is reported ahead of any sheet-level refusal.
  if (!isListRun(settings)) {
    const Batch::Run run = runOf(settings);
    const Resolution first =
        settings.data.copyWith({.serial = run.prefix + paddedNumber(run.start, run.padding)})
            .resolve();
    if (!first.isOk()) return first;
  }
  // Reasons are tried in order: the caller's sheet refusal, then batchRefusal, then a generic
  // prompt.
  if (sheetRefusal) return Resolution::failure(*sheetRefusal);
  return Resolution::failure(batchRefusal(settings).value_or("Set a valid data source and count"));
}

std::string SerialLogRecord::line() const {
  // Both payloads are joined by one space; otherwise whichever one exists is returned, or an empty
  // string.
  if (oneD && twoD) return *oneD + " " + *twoD;
  return oneD ? *oneD : twoD.value_or(std::string());
}

// Whether a payload is shown in GS1 form depends on the layout's symbol settings, not on the item.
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
  // Serialized modes log every item of the given batch in item order; no batch gives an empty log.
  if (isSerial(settings.mode)) {
    if (!batch) return records;
    records.reserve(batch->items.size());
    for (const BatchItem& item : batch->items) records.push_back(serialLogRecord(*batch, item));
    return records;
  }
  // Combo mode logs its one label as a single record with both payloads. Without a label it falls
  // through to resolving the data source.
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

// Lines are numbered from 1 with a tab: {"a","b"} gives "1\ta\n2\tb", and no lines give an empty
// string.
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
