// kelm print: the design on a printer (printing/design_print says what each kind of printer gets).
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "command.h"
#include "exit_codes.h"
#include "export_checks.h"
#include "exports/dot_exports.h"
#include "formats/pdf/pdf_error.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_native.h"
#include "render/render_error.h"
#include "output_format.h"
#include "recorded_run.h"
#include "printing/cups_queues.h"
#include "printing/design_print.h"
#include "printing/job_log.h"
#include "printing/sha256.h"
#include "printing/print_error.h"
#include "printing/raw_socket.h"
#include "symbols/encoder_error.h"
#include "workspace_loader.h"
#include "workspace_problem.h"
#include "zpl_output.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kPrinterOption = "--printer";
constexpr std::string_view kListOption = "--list";
constexpr std::string_view kForceOption = "--force";
constexpr std::string_view kLogPathOption = "--log-path";
constexpr std::string_view kPagesOption = "--pages";

// The job's options, each the project's setting of the same name for this print.
struct SettingOption {
  std::string_view option;
  // The SECTION.KEY the option's value is assigned to, as a --set would assign it.
  std::string_view member;
  std::string_view help;
};
// printCommand registers these entries by index 0 to 6, so their order and count must match the
// option specs there.
constexpr SettingOption kSettingOptions[] = {
    {"--copies", "printer.copies", "copies of the whole job (printer.copies)"},
    {"--title", "printer.jobTitle", "the job's title in the CUPS queue (printer.jobTitle)"},
    {"--quantity", "printer.quantity", "a label printer prints each label N times: ^PQ"},
    {"--darkness", "printer.darkness", "a label printer's darkness adjusted by -30…30: ^MD"},
    {"--speed", "printer.speed", "a label printer's speed, 1…14 inches a second: ^PR"},
    {"--media-type", "printer.mediaType", "thermalTransfer or directThermal: ^MT"},
    {"--media-tracking", "printer.mediaTracking", "gap, mark or continuous: ^MN"},
};

// The arguments with each job option given as the --set it stands for, after the others.
Arguments withSettingOptions(Arguments args) {
  // Only the options actually given add a --set; the others leave the project's own setting as it
  // is.
  for (const SettingOption& o : kSettingOptions) {
    if (!args.has(o.option)) continue;
    args.values["--set"].push_back(std::string(o.member) + "=" + args.value(o.option));
  }
  return args;
}

// Lists each CUPS queue as tab-separated name, kind, device URI and an optional default mark; an
// empty list or an unreachable scheduler ends with the nothing status.
int listPrinters(Streams& io) {
  try {
    const std::vector<printing::Queue> queues = printing::listQueues();
    if (queues.empty()) {
      io.err << "kelm print: CUPS at '" << shownText(printing::schedulerName())
             << "' has no printers\n";
      return kExitNothing;
    }
    for (const printing::Queue& q : queues) {
      io.out << q.name << "\t" << (q.takesRaw() ? "label printer (raw ZPL)" : "page printer")
             << "\t" << q.deviceUri << (q.isDefault ? "\tdefault" : "") << "\n";
    }
  } catch (const printing::PrintError& e) {
    io.err << "kelm print: " << shownText(e.what()) << "\n";
    return kExitNothing;
  }
  return kExitOk;
}

// A failure while a job was under way says which of its labels the printer took.
std::string withLabelsTaken(const std::string& why, std::optional<ZplPrinter>& job) {
  // With no job made or nothing sent yet, the reason stays unchanged.
  if (!job || job->sent() == 0) return why;
  return why + "; " + job->labelsTaken();
}

void warnOfPrintedLogo(const std::optional<std::string>& problem, std::ostream& err) {
  if (problem) err << "kelm print: warning: printed without the logo: " << shownText(*problem) << "\n";
}

// The printer asked for, or the one lp would use: PRINTER, LPDEST, then CUPS's default queue.
std::string chosenPrinter(const Arguments& args) {
  if (const std::string printer = args.value(kPrinterOption); !printer.empty()) return printer;
  // A variable that is set but empty counts as unset.
  for (const char* variable : {"PRINTER", "LPDEST"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  // The scheduler is asked only when neither the option nor the variables name a printer; an empty
  // result makes printWorkspace raise its usage error.
  try {
    for (const printing::Queue& q : printing::listQueues())
      if (q.isDefault) return q.name;
  } catch (const printing::PrintError&) {
    // No scheduler to ask: the usage message below says what to give instead.
  }
  return {};
}

// The record of a print being made; a refusal unless the job says otherwise.
printing::JobRecord startRecord(const Arguments& args, const std::string& printer) {
  printing::JobRecord record;
  record.time = printing::utcNow();
  record.printer = printer;
  // The outcome starts as refused so any early return logs a refusal; only a completed send or a
  // failure overwrites it.
  record.outcome = "refused";
  // With no project positional, the design path and its hash stay empty in the record.
  if (!args.positionals.empty()) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(args.positionals[0], error);
    // A path absolute() cannot resolve is logged as it was given.
    record.design = (error ? std::filesystem::path(args.positionals[0]) : absolute).string();
    record.designSha256 = printing::fileSha256(args.positionals[0]);
  }
  return record;
}

// Appends the record; a log that cannot be written is said, and fails no print.
int logged(const printing::JobRecord& record, int exit, Streams& io) {
  // The exit status passes through unchanged whether or not the append succeeded.
  if (const auto problem = printing::appendJobRecord(record))
    io.err << "kelm print: warning: the job was not recorded: " << shownText(*problem) << "\n";
  return exit;
}

// A page printer's job: the PDF the workspace's export writes, sent whole (its memory does not
// grow with a list run's labels as ZPL's would: a sheet holds many).
int printPages(const Workspace& workspace, const printing::PrintTarget& target,
               const std::string& pageRanges, Streams& io, printing::JobRecord& record) {
  const AppSettings& settings = workspace.settings;
  // Each refusal writes the workspace's warnings first, then leaves the record's outcome as
  // refused with the reason as its message.
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(reason) << "\n";
    record.message = reason;
    return kExitNothing;
  };
  std::optional<printing::PageJob> pages;
  try {
    // The queue is passed only when the target has one; otherwise pageJob gets null.
    pages = printing::pageJob(settings, target.queue ? &*target.queue : nullptr, pageRanges);
  } catch (const printing::PrintError& e) {
    return refuse(e.what());
  } catch (const EncoderError& e) {
    return refuse(e.what());
  } catch (const RenderError& e) {
    return refuse(e.what());
  } catch (const PdfError& e) {
    return refuse(e.what());
  }
  // An empty job is refused with the reason nothingToShow gives, or with a generic one when it
  // gives none.
  if (!pages) return refuse(nothingToShow(settings).value_or("the workspace has nothing to print"));
  // Warnings are written here or in refuse, so either path writes them once.
  writeWarnings(workspace, "kelm print", io.err);
  warnOfPrintedLogo(pages->logoProblem, io.err);
  // Items are counted before the send, so the record holds them even when the send fails.
  record.items = printing::jobItems(settings, printing::printedItemCount(settings));
  try {
    const printing::Sent sent = printing::sendPages(target, *pages, printing::jobTitle(settings));
    record.outcome = "sent";
    record.jobId = sent.jobId;
    // The byte count is the whole PDF, since it is sent in one piece.
    record.bytes = pages->pdf.size();
    io.out << sent.message << "\n";
  } catch (const printing::PrintError& e) {
    io.err << "kelm print: " << shownText(e.what()) << "\n";
    record.outcome = "failed";
    record.message = e.what();
    // A failed page send records that no items were accepted.
    record.accepted = printing::JobItems{};
    return kExitNothing;
  }
  return kExitOk;
}

int sendWorkspace(const Arguments& args, const Workspace& workspace,
                  const printing::PrintTarget& target, bool native, Streams& io,
                  printing::JobRecord& record);

int printLabels(const Arguments& args, const Workspace& workspace,
                const printing::PrintTarget& target, Streams& io, printing::JobRecord& record) {
  const AppSettings& settings = workspace.settings;
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(reason) << "\n";
    record.message = reason;
    return kExitNothing;
  };
  // takesZpl chooses between the ZPL path and the PDF path for every check below.
  const bool raw = target.takesZpl();
  // A page printer gets what the PDF shows; a label printer the ZPL label.
  const OutputFormat format = raw ? OutputFormat::zpl : OutputFormat::pdf;
  // Emptiness is checked as for a ZPL export, whichever format is then sent.
  if (const auto reason = nothingToExport(settings, OutputFormat::zpl))
    return refuse(*reason);
  if (const auto reason = zplRefusal(settings, format)) return refuse(*reason);
  if (const auto reason = printing::jobRefusal(settings)) return refuse(*reason);
  // --pages applies only to sheets, so a label printer refuses it instead of ignoring it.
  if (raw && args.has(kPagesOption))
    return refuse("--pages chooses among the sheet pages a page printer prints; a label printer "
                  "prints labels");
  // A resolution mismatch is refused unless --force is given, and the reason names that override.
  if (const auto reason = printing::resolutionRefusal(target, settings.dpi);
      reason && !args.has(kForceOption))
    return refuse(*reason + "; --force prints it anyway");
  // Native ZPL paints no logo, so the logo budget check applies only to graphic-field ZPL and to
  // page printers.
  const bool native = raw && settings.zplMode == ZplMode::native;
  if (const auto refusal = logoRefusal(settings); refusal && !native && !args.has(kForceOption))
    return refuse(*refusal + "; --force prints it anyway");
  // A serialized run's serials are issued in the register before anything is sent, and become
  // "printed" once the printer has taken the whole job.
  return recordedRun(args, workspace, "kelm print", target.printer, RecordedAs::printed, io,
                     [&](const Workspace& issued) {
                       // The send uses the workspace recordedRun passes in, which carries the
                       // issued serials, and not the one loaded earlier.
                       return sendWorkspace(args, issued, target, native, io, record);
                     });
}

int sendWorkspace(const Arguments& args, const Workspace& workspace,
                  const printing::PrintTarget& target, bool native, Streams& io,
                  printing::JobRecord& record) {
  const AppSettings& settings = workspace.settings;
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(reason) << "\n";
    record.message = reason;
    return kExitNothing;
  };
  // Page printers branch off here, inside recordedRun, so their sheets also carry the issued
  // serials.
  if (!target.takesZpl())
    return printPages(workspace, target, args.value(kPagesOption), io, record);
  // A label printer's ZPL, natively or as graphic fields, is sent as it is made.
  std::optional<ZplPrinter> job;
  // What the printer took of a job that ended early, for the record.
  const auto failed = [&](const std::string& reason) {
    record.outcome = "failed";
    record.message = reason;
    // Without a job, because the printer was never reached, only the outcome and message are set.
    if (job) {
      record.bytes = job->sent();
      record.items = printing::jobItems(settings, job->labelsWritten());
      record.accepted = printing::jobItems(settings, job->labelsAccepted());
    }
  };
  try {
    // Native ZPL uses an empty PrintLogo, so no logo problem is ever warned of on that path.
    const PrintLogo logo = native ? PrintLogo{} : PrintLogo::of(settings);
    // The printer is reached before anything is made for it. A CUPS queue repeats the job for
    // its copies; a raw port is sent each copy.
    const bool port = target.kind == printing::PrintTarget::Kind::rawPort;
    // Opening the job reaches the printer; a PrintError thrown here leaves job empty, so the
    // failure names no labels taken.
    job.emplace(target, printing::jobTitle(settings),
                port ? std::vector<printing::JobOption>{} : printing::copiesOption(settings));
    // For example, jobCopies 3 makes three passes to a raw port, but one pass with a copies option
    // to a CUPS queue.
    for (std::int64_t copy = 0; copy < (port ? settings.jobCopies : 1); ++copy) {
      // startCopy comes before each copy's ZPL is written.
      job->startCopy();
      const bool made = native ? zpl::writeNativeZpl(settings, *job)
                               : DotExports::writeGraphicZpl(settings, *job, {}, &logo);
      // An empty design returns the refusal without finishing the job.
      if (!made)
        return refuse(nothingToShow(settings).value_or("the workspace has nothing to print"));
    }
    // finish's reply is printed only after the record fields and warnings are complete.
    const std::string sent = job->finish();
    record.outcome = "sent";
    record.jobId = job->jobId();
    record.bytes = job->sent();
    record.items = printing::jobItems(settings, job->labelsWritten());
    writeWarnings(workspace, "kelm print", io.err);
    warnOfPrintedLogo(logo.problem, io.err);
    io.out << sent << "\n";
  } catch (const printing::PrintError& e) {
    writeWarnings(workspace, "kelm print", io.err);
    // Only the printed message gets the labels taken; failed records the bare reason as the
    // message.
    io.err << "kelm print: " << shownText(e.what());
    if (job) io.err << "; " << job->labelsTaken();
    io.err << "\n";
    failed(e.what());
    return kExitNothing;
  } catch (const zpl::ZplError& e) {
    // failed sets the outcome to failed first; refuse then overwrites only the message, with the
    // labels taken added, so the outcome stays failed.
    failed(e.what());
    return refuse(withLabelsTaken(e.what(), job));
  } catch (const EncoderError& e) {
    failed(e.what());
    return refuse(withLabelsTaken(e.what(), job));
  } catch (const RenderError& e) {
    failed(e.what());
    return refuse(withLabelsTaken(e.what(), job));
  }
  return kExitOk;
}

int printWorkspace(const Arguments& args, Streams& io) {
  // The printer is chosen and --pages checked before the project loads, so usage errors come
  // before any loading.
  const std::string printer = chosenPrinter(args);
  if (printer.empty()) {
    throw UsageError("--printer NAME is required (no PRINTER, LPDEST or CUPS default queue): a "
                     "CUPS queue (kelm print --list names them) or socket://HOST:PORT");
  }
  // --pages is only checked for syntax here; whether it may be used depends on the printer kind,
  // which printLabels checks.
  if (args.has(kPagesOption) && !printing::validPageRanges(args.value(kPagesOption))) {
    throw UsageError("--pages takes pages and page ranges from 1, such as 1-3,7; got " +
                     quotedText(args.value(kPagesOption)));
  }
  // Job options become --set values before loading, so the settings' copies and title reflect
  // them.
  const Workspace workspace = loadWorkspace(withSettingOptions(args));
  printing::JobRecord record = startRecord(args, printer);
  // Title and copies are recorded from the loaded settings before the target is resolved, so even
  // a bad target logs them.
  record.title = printing::jobTitle(workspace.settings);
  record.copies = workspace.settings.jobCopies;
  printing::PrintTarget target;
  try {
    // A printer name PrintTarget cannot resolve is still logged, without a device URI.
    target = printing::PrintTarget::of(printer);
  } catch (const printing::PrintError& e) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(e.what()) << "\n";
    record.message = e.what();
    return logged(record, kExitNothing, io);
  }
  record.deviceUri = target.deviceUri;
  // The target is resolved by now, so its device URI is in the record that every outcome of
  // printLabels logs.
  const int exit = printLabels(args, workspace, target, io, record);
  return logged(record, exit, io);
}

}  // namespace

Command printCommand() {
  return Command{
      .name = "print",
      .summary = "print the workspace on a label printer or an ordinary printer",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... --printer NAME|socket://HOST:PORT "
               "[--copies N] [--title TEXT]\n         [--quantity N] [--darkness N] [--speed N] "
               "[--media-type TYPE] [--media-tracking HOW] [--pages RANGES] [--force]\n       kelm print --list\n       kelm print --log-path",
      .description =
          "Prints the design. A label printer gets the ZPL 'kelm export -o OUT.zpl' writes, as "
          "a raw\njob: through a CUPS queue without a driver, or straight to the printer's raw "
          "port\n(--printer socket://HOST:9100). Any other CUPS queue is sent a PDF, never scaled "
          "to fit:\na serialized run as the sheet 'kelm export -o OUT.pdf' writes, a single code "
          "or label on\na page of its exact size holding the PNG's dots (centred on the queue's own "
          "paper when its\ndriver takes no custom size; one outside the driver's custom range is "
          "refused). CUPS is asked where "
          "CUPS_SERVER points.\n--list names the CUPS printers and what each takes. Without --printer, "
          "PRINTER, LPDEST\nor CUPS's default queue is used. Every print appends a line to the "
          "job log (--log-path\nnames it): printer, job, design and its SHA-256, items, bytes and "
          "how it ended.\nA label printer's settings (--darkness, --speed, --media-type, --media-tracking, "
          "--quantity)\nare written into the ZPL as ^MD, ^PR, ^MT, ^MN and ^PQ; each option is the "
          "project's\nprinter.* setting for this print. A queue whose driver states its resolution "
          "prints only\na design at it (a page printer: at a whole multiple of it) unless --force.",
      .options = {setOptionSpec(),
                  {.name = kPrinterOption,
                   .takesValue = true,
                   .help = "the CUPS queue, or socket://HOST:PORT for a raw port"},
                  {.name = kListOption, .help = "name the CUPS printers and exit"},
                  {.name = kLogPathOption, .help = "print the job log's path and exit"},
                  {.name = kForceOption,
                   .help = "print a logo over its budget, or at another resolution than the "
                           "printer's, anyway"},
                  {.name = kPagesOption,
                   .takesValue = true,
                   .help = "a page printer prints only these sheet pages of a run: 1-3,7"},
                  {.name = kSettingOptions[0].option, .takesValue = true, .help = kSettingOptions[0].help},
                  {.name = kSettingOptions[1].option, .takesValue = true, .help = kSettingOptions[1].help},
                  {.name = kSettingOptions[2].option, .takesValue = true, .help = kSettingOptions[2].help},
                  {.name = kSettingOptions[3].option, .takesValue = true, .help = kSettingOptions[3].help},
                  {.name = kSettingOptions[4].option, .takesValue = true, .help = kSettingOptions[4].help},
                  {.name = kSettingOptions[5].option, .takesValue = true, .help = kSettingOptions[5].help},
                  {.name = kSettingOptions[6].option, .takesValue = true, .help = kSettingOptions[6].help},
                  registerOptionSpec(), reprintOptionSpec()},
      .maxPositionals = 1,
      .run =
          [](const Arguments& args, Streams& io) {
            // --list and --log-path each end the command before any printer is chosen or project
            // loaded; --list wins when both are given.
            if (args.has(kListOption)) return listPrinters(io);
            if (args.has(kLogPathOption)) {
              io.out << printing::jobLogPath().string() << "\n";
              return kExitOk;
            }
            return printWorkspace(args, io);
          },
  };
}

}  // namespace kelm::cli
