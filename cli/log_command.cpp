#include <nlohmann/json.hpp>

#include "command.h"
#include "exit_codes.h"
#include "state/derived_values.h"
#include "state/serial_log_csv.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

int printLog(const Arguments& args, Streams& io) {
  if (args.has("--json") && args.has("--numbered")) {
    throw UsageError("--numbered and --json cannot be combined: --json prints the exact payloads");
  }
  if (args.has("--csv") && (args.has("--json") || args.has("--numbered"))) {
    throw UsageError("--csv cannot be combined with --json or --numbered: it is a table of its own");
  }
  const Workspace workspace = loadWorkspace(args);
  writeWarnings(workspace, "kelm log", io.err);
  const AppSettings& settings = workspace.settings;
  const std::optional<Batch> batch = buildBatchFor(settings);
  const std::vector<SerialLogRecord> records =
      serialLogRecords(settings, batch, combinedLabelFor(settings));
  std::vector<std::string> lines;
  lines.reserve(records.size());
  for (const SerialLogRecord& record : records) lines.push_back(record.line());
  if (lines.empty()) {
    io.err << "kelm log: "
           << shownText(nothingToShow(settings).value_or("the workspace has no codes")) << "\n";
    return kExitNothing;
  }
  if (args.has("--csv")) {
    writeSerialLogCsv(io.out, settings, batch, records);
    return kExitOk;
  }
  if (args.has("--json")) {
    // Exact payloads, whatever bytes they hold (a malformed byte becomes U+FFFD); a combined
    // label's item names the payload of each of its symbols.
    nlohmann::json json = nlohmann::json::array();
    if (isCombo(settings.mode)) {
      for (const SerialLogRecord& record : records) {
        json.push_back({{"oneD", record.oneD.value_or("")}, {"twoD", record.twoD.value_or("")}});
      }
    } else {
      json = lines;
    }
    io.out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return kExitOk;
  }
  // One payload per line: a line break or a control character inside a payload is written as
  // an escape, so it can neither split the line nor reach the terminal.
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const std::string& line : lines)
    shown.push_back(shownText(line));
  if (args.has("--numbered")) {
    io.out << serialLogText(shown) << "\n";
  } else {
    for (const std::string& line : shown)
      io.out << line << "\n";
  }
  return kExitOk;
}

}  // namespace

Command logCommand() {
  return Command{
      .name = "log",
      .summary = "print the serialization log: every payload the workspace encodes",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--numbered | --json | --csv]",
      .description =
          "Prints the exact payload of every code the workspace would print, one per line, in "
          "serial order;\na combined label's line holds its 1D element string and its 2D "
          "Digital Link, one space apart.\nWith --numbered, each line starts with its position and a tab, as the "
          "saved log text does.\nLine breaks, tabs and other control characters inside a payload "
          "are written as \\n, \\t, \\r\nand \\xNN; --json prints the payloads unchanged, as one "
          "JSON array of strings\n(of objects with \"oneD\" and \"twoD\" for a combined label). --csv "
          "prints the reconciliation\nlog: a header row, then one row an item with its running "
          "number, serial, each GS1 AI's\nvalue, each symbol's payload and the sheet page it "
          "is printed on (CRLF line ends,\nfields quoted where they hold a comma, quotation mark "
          "or line break).",
      .options = {setOptionSpec(),
                  {.name = "--numbered", .help = "lead each line with its position and a tab"},
                  {.name = "--json", .help = "print the exact payloads as a JSON array"},
                  {.name = "--csv", .help = "print one CSV row an item: number, serial, AIs, "
                                            "payloads, page"}},
      .maxPositionals = 1,
      .run = printLog,
  };
}

}  // namespace kelm::cli
