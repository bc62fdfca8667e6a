// kelm register: what the serial register holds. The jobs, one a line; every serial as a CSV
// (for a job or a GTIN); and voiding a job's serials or one serial.
#include <optional>
#include <sstream>
#include <string>

#include "command.h"
#include "exit_codes.h"
#include "recorded_run.h"
#include "register/register_error.h"
#include "register/register_location.h"
#include "register/serial_register.h"
#include "state/atomic_file.h"
#include "state/serial_log_csv.h"
#include "streamed_file.h"
#include "encoders/gtin.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kJobOption = "--job";
constexpr std::string_view kGtinOption = "--gtin";
constexpr std::string_view kSerialOption = "--serial";
constexpr std::string_view kOutputOption = "--output";

// Parses --job strictly. stoll must consume the whole text and yield a positive number, so "12x",
// "", "0", "-3" and out-of-range text all end in the same UsageError. A parse exception sets used
// to 0 so that it reaches that check.
std::int64_t jobNumber(const Arguments& args) {
  const std::string text = args.value(kJobOption);
  std::size_t used = 0;
  long long job = 0;
  try {
    job = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || job <= 0) throw UsageError("--job takes a job number, as kelm register lists them");
  return job;
}

// "01:" + the GTIN-14, as the register keys SGTIN serials; other scopes are given as they are.
std::string scopeOption(const Arguments& args) {
  const std::string text = args.value(kGtinOption);
  if (text.starts_with("design:") || text.starts_with("01:")) return text;
  try {
    return "01:" + Gtin::normalize14(text);
  } catch (const std::exception& e) {
    throw UsageError(std::string("--gtin: ") + e.what());
  }
}

// chosenRegister gets default AppSettings, so no project setting is consulted. When it yields no
// location, the default register path is used.
std::string location(const Arguments& args) {
  const std::optional<std::string> chosen = chosenRegister(args, AppSettings{});
  return chosen.value_or(reg::defaultRegisterPath());
}

// Tab-separated output: a header, then one line per job in the order book.jobs() yields them.
// Target and scope pass through shownText, and the other fields are written as they are.
void writeJobs(reg::SerialRegister& book, std::ostream& out) {
  out << "job\tstarted\tcommand\ttarget\tscope\titems\treprints\tstate\n";
  for (const reg::JobRecord& job : book.jobs()) {
    out << job.id << "\t" << job.facts.started << "\t" << job.facts.command << "\t"
        << shownText(job.facts.target) << "\t" << shownText(job.facts.scope) << "\t" << job.items
        << "\t" << job.reprints << "\t" << job.state << "\n";
  }
}

// The serials as CSV, each field safe to open in a spreadsheet (see spreadsheetField).
void writeSerialsCsv(reg::SerialRegister& book, const reg::SerialFilter& filter,
                     std::ostream& out) {
  // Every line ends in CRLF. row is reused across records but reassigned at the first field each
  // time, so nothing carries over. number is left empty when a record has none. position is
  // written one-based, so a stored 0 shows as 1.
  out << "scope,serial,number,lot,expiry,state,job,position\r\n";
  std::string row;
  book.forEachSerial(filter, [&](const reg::SerialRecord& s) {
    row = csvField(s.scope);
    row += ',';
    row += csvField(s.serial);
    row += ',';
    if (s.number) row += std::to_string(*s.number);
    row += ',';
    row += csvField(s.lot);
    row += ',';
    row += csvField(s.expiry);
    row += ',';
    row += s.state;
    row += ',';
    row += std::to_string(s.job);
    row += ',';
    row += std::to_string(s.position + 1);
    row += "\r\n";
    out << row;
  });
}

int runRegister(const Arguments& args, Streams& io) {
  // With no positional the action is jobs. Anything but jobs, export or void is refused before the
  // register is opened.
  const std::string action = args.positionals.empty() ? "jobs" : args.positionals.front();
  if (action != "jobs" && action != "export" && action != "void")
    throw UsageError("unknown action " + quotedText(action) + "; jobs, export or void");
  // Combining --job and --gtin is refused only for export. For void, --job is taken and --gtin
  // goes unused.
  if (args.has(kJobOption) && args.has(kGtinOption) && action == "export")
    throw UsageError("--job and --gtin cannot be combined");
  // The location is resolved outside the try, so a UsageError from chosenRegister propagates
  // instead of being caught below.
  const std::string where = location(args);
  try {
    reg::SerialRegister book = reg::SerialRegister::open(where);
    if (action == "jobs") {
      writeJobs(book, io.out);
      return kExitOk;
    }
    if (action == "export") {
      reg::SerialFilter filter;
      if (args.has(kJobOption)) filter.job = jobNumber(args);
      if (args.has(kGtinOption)) filter.scope = scopeOption(args);
      const std::string output = args.has(kOutputOption) ? args.value(kOutputOption) : "-";
      // Standard output is written directly. A file is written through StreamedFile and committed
      // only after the last row, so if writing throws, commit is never reached.
      if (output == "-") {
        writeSerialsCsv(book, filter, io.out);
        return kExitOk;
      }
      StreamedFile file(output);
      writeSerialsCsv(book, filter, file.stream());
      file.commit();
      return kExitOk;
    }
    // void
    std::size_t changed = 0;
    // --job voids the job's serials and must not come with --serial. An unknown job is reported on
    // io.err with kExitNothing instead of voiding nothing.
    if (args.has(kJobOption)) {
      if (args.has(kSerialOption)) throw UsageError("void takes --job N, or --gtin and --serial");
      const std::int64_t job = jobNumber(args);
      if (!book.job(job)) {
        io.err << "kelm register: the register holds no job " << job << "\n";
        return kExitNothing;
      }
      changed = book.voidJob(job);
    } else if (args.has(kGtinOption) && args.has(kSerialOption)) {
      for (const std::string& serial : args.all(kSerialOption))
        changed += book.voidSerial(scopeOption(args), serial);
    } else {
      throw UsageError("void takes --job N, or --gtin GTIN and --serial S");
    }
    // Only a count of exactly 1 takes the singular, so zero prints "voided 0 serials".
    io.out << "voided " << changed << (changed == 1 ? " serial" : " serials") << "\n";
    return kExitOk;
  } catch (const reg::RegisterError& e) {
    io.err << "kelm register: " << shownText(e.what()) << "\n";
    return kExitNothing;
  } catch (const FileError& e) {
    io.err << "kelm register: cannot " << e.action() << " " << quotedText(e.path().string())
           << ": " << shownText(e.reason()) << "\n";
    return kExitNothing;
  }
}

}  // namespace

// run is runRegister, and at most one positional, the action, is accepted.
Command registerCommand() {
  return Command{
      .name = "register",
      .summary = "list, export and void the serials the serial register issued",
      .usage = "[jobs | export [--job N | --gtin GTIN] [-o OUT.csv] | void (--job N | --gtin "
               "GTIN --serial S...)] [--register FILE|postgresql://…]",
      .description =
          "The serial register records every serial that kelm export and kelm print issue for a\n"
          "serialized run when a register is named (--register, or the project's\n"
          "serialization.register; 'default' is register.sqlite in the user's data folder), per\n"
          "GTIN, with its state (issued, printed, voided) and the job that issued it.\n"
          "  jobs    (the default) one line a job: number, start, command, target, GTIN or design,\n"
          "          items, reprints and state (running, done, failed).\n"
          "  export  every serial as CSV (scope, serial, number, lot, expiry, state, job, position),\n"
          "          a job's or a GTIN's; to standard output or -o FILE. A field that begins with\n"
          "          = + - @ ' a tab or a carriage return is written after a ' so that spreadsheets\n"
          "          show it as text: drop the first ' of such a field to read it back.\n"
          "  void    marks a job's serials, or single serials of a GTIN, as voided: never issued\n"
          "          again, and refused even with --reprint.\n"
          "Without --register the default register is read.",
      .options = {registerOptionSpec(),
                  {.name = kJobOption, .takesValue = true, .help = "the job, by its number"},
                  {.name = kGtinOption,
                   .takesValue = true,
                   .help = "the GTIN (or design:NAME) whose serials are meant"},
                  {.name = kSerialOption,
                   .takesValue = true,
                   .repeatable = true,
                   .help = "with void: a serial to void (repeatable)"},
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "with export: the CSV file to write (default standard output)"}},
      .maxPositionals = 1,
      .run = runRegister,
  };
}

}  // namespace kelm::cli
