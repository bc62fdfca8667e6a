/*
 * Prints every payload the workspace encodes, as plain lines, numbered lines, a JSON array or a
 * CSV reconciliation log. printLog checks option combinations before loading the workspace. Serial
 * modes build a SerialRun and stream each item straight to LogWriter or writeRunLogCsv; other
 * modes collect all records into a vector first. LogWriter needs add once for each record and then
 * one finish, which closes the JSON array. logCommand registers printLog with its options and help
 * text.
 */
#include <nlohmann/json.hpp>

#include <new>
#include <string>
#include <variant>
#include <vector>

#include "command.h"
#include "labels/run_files.h"
#include "labels/serial_run.h"
#include "per_file_option.h"
#include "exit_codes.h"
#include "state/derived_values.h"
#include "state/serial_log_csv.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

// One constant serves the option checks, the value lookup and the option spec, so their names
// cannot drift apart.
constexpr std::string_view kPdfOption = "--pdf";

enum class LogForm { lines, numbered, json };

// Writes the log an item at a time in the form asked for, so no list of a million lines is held.
class LogWriter {
 public:
  // out_ is held by reference, so the stream must outlive the writer.
  LogWriter(std::ostream& out, LogForm form, bool combined)
      : out_(out), form_(form), combined_(combined) {}

  void add(const SerialLogRecord& record) {
    // Counting before writing makes numbered positions start at 1 and lets the JSON form tell its
    // first element by count_ == 1.
    ++count_;
    switch (form_) {
      case LogForm::lines:
        // A line break or a control character inside a payload is written as an escape, so it
        // can neither split the line nor reach the terminal.
        out_ << shownText(record.line()) << "\n";
        break;
      case LogForm::numbered:
        out_ << count_ << "\t" << shownText(record.line()) << "\n";
        break;
      case LogForm::json:
        // Two records give "[\n  "a",\n  "b"" here, and finish adds "\n]\n"; the separators come
        // before each element, so no trailing comma is written.
        out_ << (count_ == 1 ? "[\n" : ",\n") << indented(jsonOf(record));
        break;
    }
  }

  void finish() {
    // With no records the JSON form writes "[]\n"; the line forms write nothing at finish.
    if (form_ == LogForm::json) out_ << (count_ == 0 ? "[]\n" : "\n]\n");
  }

 private:
  // Exact payloads, whatever bytes they hold (a malformed byte becomes U+FFFD); a combined
  // label's item names the payload of each of its symbols.
  std::string jsonOf(const SerialLogRecord& record) const {
    // For a combined label, a missing symbol payload becomes an empty string; otherwise the item
    // is a single JSON string of the line.
    const nlohmann::json json =
        combined_ ? nlohmann::json{{"oneD", record.oneD.value_or("")},
                                   {"twoD", record.twoD.value_or("")}}
                  : nlohmann::json(record.line());
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // An element of the array, as a dump of the whole array would indent it.
  static std::string indented(const std::string& text) {
    // For example, "{\n  "oneD": …\n}" becomes "  {\n    "oneD": …\n  }", so each line sits one
    // level inside the array.
    std::string out = "  ";
    for (char c : text) {
      out += c;
      if (c == '\n') out += "  ";
    }
    return out;
  }

  std::ostream& out_;
  LogForm form_;
  bool combined_;
  std::size_t count_ = 0;
};

int printLog(const Arguments& args, Streams& io) {
  // These usage checks run before the workspace loads, so a bad combination is refused even when
  // the project cannot be read.
  if (args.has("--json") && args.has("--numbered")) {
    throw UsageError("--numbered and --json cannot be combined: --json prints the exact payloads");
  }
  const bool csv = args.has("--csv");
  if (csv && (args.has("--json") || args.has("--numbered"))) {
    throw UsageError("--csv cannot be combined with --json or --numbered: it is a table of its own");
  }
  if (!csv && (args.has(kPdfOption) || args.has(kPerFileOption))) {
    throw UsageError("--pdf and --per-file name the files of the --csv log; give --csv too");
  }
  // A --pdf given with an empty value is refused instead of naming no file.
  if (csv && args.has(kPdfOption) && args.value(kPdfOption).empty()) {
    throw UsageError("--pdf takes the file name that kelm export -o is given");
  }
  const std::size_t perFile = perFileOf(args);
  const Workspace workspace = loadWorkspace(args);
  writeWarnings(workspace, "kelm log", io.err);
  const AppSettings& settings = workspace.settings;
  // Without --pdf, the name is derived from the mode, matching what the window's PDF command
  // suggests.
  const std::string pdf =
      args.has(kPdfOption) ? args.value(kPdfOption) : suggestedExportName(settings.mode);
  const auto refuse = [&](const std::string& reason) {
    io.err << "kelm log: " << shownText(reason) << "\n";
    return kExitNothing;
  };
  const LogForm form = args.has("--json")       ? LogForm::json
                       : args.has("--numbered") ? LogForm::numbered
                                                : LogForm::lines;
  if (isSerial(settings.mode)) {
    std::variant<SerialRun, std::string> made = SerialRun::of(settings);
    // A refusal ends the command with status 1 before anything is printed to io.out.
    if (const std::string* refusal = std::get_if<std::string>(&made)) return refuse(*refusal);
    const SerialRun& run = std::get<SerialRun>(made);
    try {
      if (csv) {
        writeRunLogCsv(io.out, settings, run,
                       RunFiles::of(settings, run.layout(), pdf, perFile));
        return kExitOk;
      }
      LogWriter writer(io.out, form, isCombo(settings.mode));
      // Each record is built and written as its item is produced, so memory does not grow with the
      // run's length.
      run.forEach(0, run.size(), [&](std::size_t, const BatchItem& item) {
        writer.add(serialLogRecord(run.layout(), item));
      });
      writer.finish();
    } catch (const std::bad_alloc&) {
      throw;  // said once, as every command says it
    } catch (const std::exception& e) {
      return refuse(e.what());
    }
    return kExitOk;
  }
  // Outside serial modes the records are few enough to collect at once, which also allows the
  // empty check before any output.
  const std::vector<SerialLogRecord> records =
      serialLogRecords(settings, std::nullopt, combinedLabelFor(settings));
  if (records.empty()) {
    return refuse(nothingToShow(settings).value_or("the workspace has no codes"));
  }
  if (csv) {
    // No RunFiles here, so --per-file does not change the rows on this path; only the PDF name is
    // passed.
    writeSerialLogCsv(io.out, settings, std::nullopt, records, pdf);
    return kExitOk;
  }
  LogWriter writer(io.out, form, isCombo(settings.mode));
  for (const SerialLogRecord& record : records) writer.add(record);
  writer.finish();
  return kExitOk;
}

}  // namespace

Command logCommand() {
  // maxPositionals of 1 admits the optional PROJECT argument; printLog receives the parsed
  // arguments.
  return Command{
      .name = "log",
      .summary = "print the serialization log: every payload the workspace encodes",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--numbered | --json | --csv [--pdf "
               "OUT.pdf] [--per-file N]]",
      .description =
          "Prints the exact payload of every code the workspace would print, one per line, in "
          "serial order;\na combined label's line holds its 1D element string and its 2D "
          "Digital Link, one space apart.\nWith --numbered, each line starts with its position and a tab, as the "
          "saved log text does.\nLine breaks, tabs and other control characters inside a payload "
          "are written as \\n, \\t, \\r\nand \\xNN; --json prints the payloads unchanged, as one "
          "JSON array of strings\n(of objects with \"oneD\" and \"twoD\" for a combined label). --csv "
          "prints the reconciliation\nlog: a header row, then one row an item with its running "
          "number, serial, each GS1 AI's\nvalue, each symbol's payload, and the file and page it "
          "is printed on (CRLF line ends,\nfields quoted where they hold a comma, quotation mark "
          "or line break). With --pdf OUT.pdf and\n--per-file N the files are those 'kelm export "
          "-o OUT.pdf --per-file N' writes: a serial-list run's\nrows name OUT-0001.pdf, "
          "OUT-0002.pdf, … and the page within each. Without --pdf the name is\nthe one the "
          "window's PDF command suggests (batch.pdf for a sheet).",
      .options = {setOptionSpec(),
                  {.name = "--numbered", .help = "lead each line with its position and a tab"},
                  {.name = "--json", .help = "print the exact payloads as a JSON array"},
                  {.name = "--csv", .help = "print one CSV row an item: number, serial, AIs, "
                                            "payloads, file, page"},
                  {.name = kPdfOption,
                   .takesValue = true,
                   .help = "with --csv: the PDF kelm export -o writes (default batch.pdf)"},
                  perFileOptionSpec("with --csv: the --per-file of that export (default 5000)")},
      .maxPositionals = 1,
      .run = printLog,
  };
}

}  // namespace kelm::cli
