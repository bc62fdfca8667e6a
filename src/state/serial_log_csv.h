// The reconciliation log: every item the workspace prints as one CSV row, so each printed code
// can be matched against the serials that were allocated and found in the file that holds it.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "labels/batch.h"
#include "labels/run_files.h"
#include "labels/serial_run.h"
#include "models/app_settings.h"
#include "state/derived_values.h"

namespace kelm {

// One CSV field, safe to open in a spreadsheet: a field that begins with = + - @ ' a tab or a
// carriage return (which a spreadsheet would run as a formula, or eat) is written after a ' and
// quoted, so it shows as text; reading it back, drop the first ' of a field that begins with one.
// Otherwise quoted, with its quotation marks doubled, when it holds a comma, a quotation mark or a
// line break, or starts or ends with a space; else as it is.
std::string csvField(std::string_view text);

// One item of the log: its serial, its GS1 data, its payloads and where it is printed.
struct SerialLogRow {
  std::string serial;
  std::string elements;  // the element string in bracket form; empty without GS1 data
  SerialLogRecord record;
  RunFiles::Place place;
};

// Writes the log a row at a time, so a million-item log is never held whole. The header row
// comes first: "number" (1, 2, …), "serial", a column per AI of `ais` ("(01)", "(10)", …, empty
// where an item has none), the payload of each symbol as the log shows it ("payload", or
// "1D payload" and "2D payload" on a combined label), the "file" and the "page" in it the item
// is printed on. Lines end in CRLF.
class SerialLogCsv {
 public:
  SerialLogCsv(std::ostream& out, bool combined, std::vector<std::string> ais);
  void write(std::size_t number, const SerialLogRow& row);

  // The AIs besides the serial that `elementStrings` carry, in the order they first appear.
  static std::vector<std::string> aiColumns(const std::vector<std::string>& elementStrings);

 private:
  std::ostream& out_;
  bool combined_;
  std::vector<std::string> ais_;
  std::string row_;
};

// The log of a serialized run, each item made, written and let go in turn, printed where
// `files` (of the same run) puts it.
void writeRunLogCsv(std::ostream& out, const AppSettings& settings, const SerialRun& run,
                    const RunFiles& files);

// The log of the workspace's single code or of a batch already made: `records` are
// serialLogRecords of the same settings and batch, printed in `file` (by default the name the
// window's PDF command suggests). Nothing is written when there are no records.
void writeSerialLogCsv(std::ostream& out, const AppSettings& settings,
                       const std::optional<Batch>& batch,
                       const std::vector<SerialLogRecord>& records,
                       const std::optional<std::string>& file = std::nullopt);

}  // namespace kelm
