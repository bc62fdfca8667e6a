// The derived values of the workspace as pure functions of the settings (and of each other).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/size_result.h"

namespace kelm {

// The live size of the single code: none in serialized and combined workspaces and while the
// data source reports an error.
std::optional<SizeResult> singleSizeFor(const AppSettings& settings);

// The combined label of the `combo` workspace, built from the SGTIN fields whatever the data
// source's kind; none in other modes and when the GTIN or serial is invalid.
std::optional<CombinedLabel> combinedLabelFor(const AppSettings& settings);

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
