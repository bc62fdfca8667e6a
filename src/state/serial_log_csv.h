// The reconciliation log: every item the workspace prints as one CSV row, so each printed code
// can be matched against the serials that were allocated.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "labels/batch.h"
#include "models/app_settings.h"
#include "state/derived_values.h"

namespace kelm {

// One CSV field: quoted, with its quotation marks doubled, when it holds a comma, a quotation
// mark or a line break, or starts or ends with a space; otherwise as it is.
std::string csvField(std::string_view text);

// The log as CSV with a header row: "number" (1, 2, …), "serial", a column per GS1 AI the items
// carry besides the serial ("(01)", "(10)", …, empty where an item has none), the payload of each
// symbol as the log shows it ("payload", or "1D payload" and "2D payload" on a combined label),
// and the sheet "page" the item is printed on. `records` are serialLogRecords of the same
// settings and batch. Lines end in CRLF; nothing is written when there are no records. Rows are
// written as they are made, so a million-item log holds no second copy of itself.
void writeSerialLogCsv(std::ostream& out, const AppSettings& settings,
                       const std::optional<Batch>& batch,
                       const std::vector<SerialLogRecord>& records);

}  // namespace kelm
