/*
 * Paints exports and prints in this process. paintInProcess builds the ExportPainter the command
 * table runs. A file export that is neither PNG nor ZPL goes straight to exportVector. PNG, ZPL
 * and every print write the workspace's warnings, start the QGuiApplication and go to
 * printInProcess or paintFile. ZPL and print errors thrown on that path become one line on the
 * error stream and the nothing exit status. runPainting runs the commands with this painter.
 */
#include "painting.h"

#include "cli.h"
#include "descriptor_output.h"
#include "exit_codes.h"
#include "exports/painted/export_actions.h"
#include "exports/painted/zpl_export.h"
#include "file_export.h"
#include "formats/zpl/zpl_error.h"
#include "gui_application.h"
#include "output_format.h"
#include "printing/page/page_printer.h"
#include "printing/print_error.h"
#include "state/derived_values.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

// `kelm print`: the ZPL to a label printer, or pages of the labels' exact size to any other.
int printInProcess(const AppSettings& settings, const PrintTarget& target, Streams& io) {
  // Anything but a page queue takes the ZPL text whole in one send, and sendZpl's reply is written
  // to standard output.
  if (target.kind != PrintTarget::Kind::pageQueue) {
    std::optional<ExportedFile> file = ZplExport::exportZpl(settings);
    if (!file) return kExitNothing;
    if (file->logoProblem)
      io.err << "kelm print: warning: printed without the logo: " << shownText(*file->logoProblem)
             << "\n";
    io.out << sendZpl(target, std::string(file->text())) << "\n";
    return kExitOk;
  }
  // Pages are counted as they are handed over, so a run that yields no label ends with the nothing
  // status instead of reporting "sent 0 pages".
  std::size_t pages = 0;
  PagePrinter::print(target.printer, settings.dpi, "Kelm label", [&](const auto& page) {
    // Each label image forEachLabel paints becomes one page of the single job.
    ZplExport::forEachLabel(settings, [&](const QImage& image) {
      page(image);
      ++pages;
    });
  });
  if (pages == 0) return kExitNothing;
  io.out << "sent " << pages << (pages == 1 ? " page" : " pages") << " to "
         << quotedText(target.printer) << "\n";
  return kExitOk;
}

// What the painting binary writes: the PNG, or the ZPL whose graphic fields are painted.
int paintFile(const AppSettings& settings, const ExportRequest& request, Streams& io) {
  // Both formats share the same report for an empty workspace.
  const auto nothing = [&] { return reportNothingToExport(settings, io); };
  if (request.format == OutputFormat::zpl) {
    const std::optional<ExportedFile> zpl = ZplExport::exportZpl(settings);
    if (!zpl) return nothing();
    warnOfLogo(zpl->logoProblem, io.err);
    writeOutput(request.output, zpl->bytes, io.out);
    return kExitOk;
  }
  auto png = ExportActions::pngWithReport(settings);
  if (!png) return nothing();
  warnOfLogo(png->logoProblem, io.err);
  writeOutput(request.output, png->bytes, io.out);
  return kExitOk;
}

}  // namespace

ExportPainter paintInProcess() {
  return [](const Workspace& workspace, const ExportRequest& request, Streams& io) {
    const OutputFormat format = request.format;
    // SVG and PDF files need no GUI, so they return from exportVector before the warnings and the
    // application start below.
    if (!request.print && format != OutputFormat::png && format != OutputFormat::zpl) {
      return exportVector(workspace, request, io);
    }
    const std::string who = request.print ? "kelm print" : "kelm export";
    writeWarnings(workspace, who, io.err);
    const AppSettings& settings = workspace.settings;
    const auto fail = [&](const std::string& message) {
      io.err << who << ": " << shownText(message) << "\n";
      return kExitNothing;
    };
    try {
      return reportingFailures(io, [&] {
        // The GUI application must exist before any QImage is painted, so it is started inside the
        // guarded call, after the warnings.
        ensureGuiApplication();
        if (request.print) return printInProcess(settings, *request.print, io);
        return paintFile(settings, request, io);
      });
    } catch (const zpl::ZplError& e) {
      return fail(e.what());
    } catch (const printing::PrintError& e) {
      return fail(e.what());
    }
  };
}

int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal) {
  return run(commands(paintInProcess()), args, out, err, errIsTerminal);
}

}  // namespace kelm::cli
