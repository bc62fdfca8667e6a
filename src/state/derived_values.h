// The derived values of the workspace as pure functions of the settings (and of each other).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "labels/batch.h"
#include "labels/combined_label.h"
#include "labels/serial_run.h"
#include "state/list_scans.h"
#include "models/size_result.h"

namespace kelm {

// The live size of the single code: none in serialized and combined workspaces and while the
// data source reports an error.
std::optional<SizeResult> singleSizeFor(const AppSettings& settings);

// The combined label of the `combo` workspace, built from the SGTIN fields whatever the data
// source's kind; none in other modes and when the GTIN or serial is invalid.
std::optional<CombinedLabel> combinedLabelFor(const AppSettings& settings);

// Items of a list run the window's live views make: the log's preview and more than a sheet
// page the preview shows.
inline constexpr std::size_t kLiveListItems = 300;

// The batch the window's live views show: the whole sheet of running numbers; of a list run, its
// first kLiveListItems items laid out as the whole run (`runItems` its length), so a
// million-row list is shown without making a million items. None as buildBatchFor.
std::optional<Batch> liveBatchFor(const AppSettings& settings);

// The sheet the window's live views show, with why there is none; a list run's list comes from
// `scans`, so it is read and checked once, not once an edit.
struct LiveSheet {
  std::optional<Batch> batch;
  // Why there is no batch: a refusal, or while `pending` what is being done.
  std::optional<std::string> refusal;
  bool pending = false;
  // A list run, laid out whole (its items made when wanted): the full log reads it.
  std::shared_ptr<const SerialRun> run;
};
LiveSheet liveSheetFor(const AppSettings& settings, ListScans& scans);

// What the Data card shows the workspace encodes: the single code's payload, or on a sheet the
// first item's (the 1D and 2D payloads on two lines on a combined sheet), or why there is none.
// `sheetRefusal`, when given, is why there is no batch (the caller knows it already).
Resolution firstItemResolution(const AppSettings& settings, const std::optional<Batch>& batch,
                               const std::optional<std::string>& sheetRefusal = std::nullopt);

// One item the workspace prints: the payload of each of its symbols as people read it (a GS1
// element string with its AIs in parentheses).
struct SerialLogRecord {
  std::optional<std::string> oneD;
  std::optional<std::string> twoD;

  // The item's log line: its one payload, or on a combined label the 1D element string and the
  // 2D Digital Link one space apart (neither holds a space).
  std::string line() const;
  bool operator==(const SerialLogRecord&) const = default;
};

// The record of one item of a serialized run laid out as `layout` (any batch of the run).
SerialLogRecord serialLogRecord(const Batch& layout, const BatchItem& item);

// Every item the workspace would print, in item order.
std::vector<SerialLogRecord> serialLogRecords(const AppSettings& settings,
                                              const std::optional<Batch>& batch,
                                              const std::optional<CombinedLabel>& label);

// The records' lines.
std::vector<std::string> serialLogFor(const AppSettings& settings,
                                      const std::optional<Batch>& batch,
                                      const std::optional<CombinedLabel>& label);

// The log as text: "1\t<entry>" lines joined by "\n", no newline after the last.
std::string serialLogText(const std::vector<std::string>& lines);

}  // namespace kelm
