// kelm print: the design on a printer. A label printer (a CUPS queue without a driver, or its raw
// port given as socket://HOST:PORT) gets the ZPL `kelm export -o x.zpl` writes; any other CUPS
// queue gets pages of the design's exact size through Qt Print Support, painted by kelm-paint.
#include <optional>
#include <string>

#include "command.h"
#include "exit_codes.h"
#include "export_checks.h"
#include "exports/dot_exports.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_native.h"
#include "render/render_error.h"
#include "output_format.h"
#include "recorded_run.h"
#include "printing/cups_queues.h"
#include "printing/print_error.h"
#include "printing/raw_socket.h"
#include "symbols/encoder_error.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kPrinterOption = "--printer";
constexpr std::string_view kListOption = "--list";
constexpr std::string_view kForceOption = "--force";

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

int sendWorkspace(const Workspace& workspace, const PrintTarget& target, bool native, Streams& io,
                  const ExportPainter& paint);

int printWorkspace(const Arguments& args, Streams& io, const ExportPainter& paint) {
  const std::string printer = args.value(kPrinterOption);
  if (printer.empty()) {
    throw UsageError("--printer NAME is required: a CUPS queue (kelm print --list names them) or "
                     "socket://HOST:PORT");
  }
  const Workspace workspace = loadWorkspace(args);
  const AppSettings& settings = workspace.settings;
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(reason) << "\n";
    return kExitNothing;
  };
  PrintTarget target{.printer = printer};
  try {
    if (printing::parseSocketUri(printer)) {
      target.kind = PrintTarget::Kind::rawPort;
    } else {
      target.kind = printing::findQueue(printer).takesRaw() ? PrintTarget::Kind::rawQueue
                                                            : PrintTarget::Kind::pageQueue;
    }
  } catch (const printing::PrintError& e) {
    return refuse(e.what());
  }
  const bool raw = target.kind != PrintTarget::Kind::pageQueue;
  // A page printer gets what the PNG shows; a label printer the ZPL label.
  const OutputFormat format = raw ? OutputFormat::zpl : OutputFormat::png;
  if (const auto reason = nothingToExport(settings, OutputFormat::zpl))
    return refuse(*reason);
  if (const auto reason = zplRefusal(settings, format)) return refuse(*reason);
  const bool native = raw && settings.zplMode == ZplMode::native;
  if (const auto refusal = logoRefusal(settings); refusal && !native && !args.has(kForceOption))
    return refuse(*refusal + "; --force prints it anyway");
  // A serialized run's serials are issued in the register before anything is sent, and become
  // "printed" once the printer has taken the job.
  return recordedRun(args, workspace, "kelm print", printer, RecordedAs::printed, io,
                     [&](const Workspace& issued) {
    return sendWorkspace(issued, target, native, io, paint);
  });
}

int sendWorkspace(const Workspace& workspace, const PrintTarget& target, bool native, Streams& io,
                  const ExportPainter& paint) {
  const AppSettings& settings = workspace.settings;
  const bool raw = target.kind != PrintTarget::Kind::pageQueue;
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm print", io.err);
    io.err << "kelm print: " << shownText(reason) << "\n";
    return kExitNothing;
  };
  // A label printer's ZPL is made here, natively or as graphic fields drawn without Qt; pages,
  // and labels with a logo, are painted by kelm-paint.
  std::optional<std::optional<std::string>> zpl;
  try {
    if (native) {
      zpl = zpl::nativeZpl(settings);
    } else if (raw) {
      zpl = drawnWithoutQt(settings, [&] { return DotExports::graphicZpl(settings); });
    }
  } catch (const zpl::ZplError& e) {
    return refuse(e.what());
  } catch (const EncoderError& e) {
    return refuse(e.what());
  } catch (const RenderError& e) {
    return refuse(e.what());
  }
  if (!zpl) return paint(workspace, ExportRequest{.print = target}, io);

  if (!*zpl) return refuse(nothingToShow(settings).value_or("the workspace has nothing to print"));
  writeWarnings(workspace, "kelm print", io.err);
  try {
    io.out << sendZpl(target, **zpl) << "\n";
  } catch (const printing::PrintError& e) {
    io.err << "kelm print: " << shownText(e.what()) << "\n";
    return kExitNothing;
  }
  return kExitOk;
}

}  // namespace

std::string sendZpl(const PrintTarget& target, const std::string& zpl) {
  const std::string size = std::to_string(zpl.size()) + " bytes of ZPL";
  if (target.kind == PrintTarget::Kind::rawPort) {
    printing::sendRaw(*printing::parseSocketUri(target.printer), zpl);
    return "sent " + size + " to " + quotedText(target.printer);
  }
  const int job = printing::printRaw(target.printer, zpl, "Kelm label");
  return "sent " + size + " to CUPS queue " + quotedText(target.printer) + " as job " +
         std::to_string(job);
}

Command printCommand(const ExportPainter& painter) {
  return Command{
      .name = "print",
      .summary = "print the workspace on a label printer or an ordinary printer",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... --printer NAME|socket://HOST:PORT "
               "[--force]\n       kelm print --list",
      .description =
          "Prints the design. A label printer gets the ZPL 'kelm export -o OUT.zpl' writes, as "
          "a raw\njob: through a CUPS queue without a driver, or straight to the printer's raw "
          "port\n(--printer socket://HOST:9100). Any other CUPS queue prints the design through "
          "Qt Print\nSupport, each label on a page of its exact size at the printer's resolution "
          "(never\nscaled to fit). CUPS is asked where CUPS_SERVER points. --list names the "
          "CUPS printers\nand what each takes.",
      .options = {setOptionSpec(),
                  {.name = kPrinterOption,
                   .takesValue = true,
                   .help = "the CUPS queue, or socket://HOST:PORT for a raw port"},
                  {.name = kListOption, .help = "name the CUPS printers and exit"},
                  {.name = kForceOption, .help = "print a logo over its budget anyway"},
                  registerOptionSpec(), reprintOptionSpec(), registerJobOptionSpec()},
      .maxPositionals = 1,
      .run =
          [painter](const Arguments& args, Streams& io) {
            if (args.has(kListOption)) return listPrinters(io);
            return printWorkspace(args, io, painter);
          },
  };
}

}  // namespace kelm::cli
