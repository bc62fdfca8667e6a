#include "painting.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli.h"
#include "descriptor_output.h"
#include "exit_codes.h"
#include "exports/zpl_export.h"
#include "formats/zpl/zpl_error.h"
#include "gui_application.h"
#include "printing/page/page_printer.h"
#include "printing/print_error.h"
#include "output_format.h"
#include "render/pdf_error.h"
#include "render/render_error.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "ui/export_actions.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

// "-" is standard output; every other name a file, replaced atomically.
void writeOutput(const std::string& output, const std::vector<unsigned char>& bytes,
                 std::ostream& out) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (output != "-") {
    writeFileAtomic(output, data);
    return;
  }
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (const auto failure = outputFailure(out)) throw FileWriteError("standard output", *failure);
}

// Every format says the same when it leaves out a logo whose file gave none: the window falls back
// silently, a command line says why.
void warnOfLogo(const std::optional<std::string>& problem, std::ostream& err) {
  if (!problem) return;
  err << "kelm export: warning: exported without the logo: " << shownText(*problem) << "\n";
}

// The bytes the output's name asks for; none when the workspace has nothing to export.
std::optional<std::vector<unsigned char>> exportBytes(const AppSettings& settings,
                                                      const std::string& output,
                                                      std::ostream& err) {
  std::optional<ExportedFile> file;
  switch (outputFormat(output)) {
    case OutputFormat::svg:
      file = ExportActions::exportSvg(settings, singleSizeFor(settings));
      break;
    case OutputFormat::pdf:
      file = ExportActions::exportPdf(settings, singleSizeFor(settings));
      break;
    case OutputFormat::zpl:
      file = ZplExport::exportZpl(settings);
      break;
    default: {
      auto png = ExportActions::pngWithReport(settings);
      if (!png) return std::nullopt;
      warnOfLogo(png->logoProblem, err);
      return std::move(png->bytes);
    }
  }
  if (!file) return std::nullopt;
  warnOfLogo(file->logoProblem, err);
  return std::move(file->bytes);
}

// Set by SIGINT or SIGTERM while a split run is written: the file under way is finished and the
// run stops there, naming the files that are complete. A signal handler can only set a flag.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) {
  stopRequested = 1;
}

// Catches SIGINT and SIGTERM for its lifetime, then restores what was there before.
class StopOnSignals {
 public:
  StopOnSignals() {
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = requestStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInt_);
    ::sigaction(SIGTERM, &action, &previousTerm_);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;
  ~StopOnSignals() {
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  bool stopped() const { return stopRequested != 0; }

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

// "run.pdf", 3 → "run-0003.pdf": the name of one part of a split run, beside the output.
std::string partPath(const std::string& output, std::size_t part) {
  const std::filesystem::path path(output);
  std::string number = std::to_string(part);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return (path.parent_path() /
          (path.stem().string() + "-" + number + path.extension().string()))
      .string();
}

// A serial-list run's sheet, `perFile` items a file, each file a complete sheet written
// atomically. A failure names the files already complete, which stay whole.
int exportListRun(const AppSettings& settings, const ExportRequest& request, Streams& io) {
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch || batch->items.empty()) {
    io.err << "kelm export: "
           << shownText(nothingToShow(settings).value_or("the workspace has nothing to export"))
           << "\n";
    return kExitNothing;
  }
  const std::size_t total = batch->items.size();
  const std::size_t parts = (total + request.perFile - 1) / request.perFile;
  std::vector<std::string> written;
  const auto completed = [&] {
    return written.empty() ? std::string("no file was completed")
                           : std::to_string(written.size()) + " of " + std::to_string(parts) +
                                 " files were completed, " + quotedText(written.front()) + " to " +
                                 quotedText(written.back());
  };
  const StopOnSignals stop;
  try {
    Batch part = *batch;
    for (std::size_t i = 0; i < parts; ++i) {
      if (stop.stopped()) {
        io.err << "kelm export: interrupted; " << completed() << "\n";
        return kExitNothing;
      }
      const std::size_t first = i * request.perFile;
      const std::size_t last = std::min(total, first + request.perFile);
      part.items.assign(batch->items.begin() + static_cast<std::ptrdiff_t>(first),
                        batch->items.begin() + static_cast<std::ptrdiff_t>(last));
      const ExportedFile file = ExportActions::exportBatchPdfOf(settings, part);
      if (i == 0) warnOfLogo(file.logoProblem, io.err);
      const std::string path = partPath(request.output, i + 1);
      writeFileAtomic(path, file.text());
      written.push_back(path);
    }
  } catch (const std::exception& e) {
    const std::string done = completed();
    const auto* file = dynamic_cast<const FileError*>(&e);
    std::string why = file ? "cannot " + file->action() + " " +
                                 quotedText(file->path().string()) + ": " + file->reason()
                           : std::string(e.what());
    if (why.ends_with('.')) why.pop_back();  // the completed files follow in the same sentence
    io.err << "kelm export: " << shownText(why) << "; " << done << "\n";
    return kExitNothing;
  }
  return kExitOk;
}

// `kelm print`: the ZPL to a label printer, or pages of the labels' exact size to any other.
int printInProcess(const AppSettings& settings, const PrintTarget& target, Streams& io) {
  if (target.kind != PrintTarget::Kind::pageQueue) {
    std::optional<ExportedFile> file = ZplExport::exportZpl(settings);
    if (!file) return kExitNothing;
    if (file->logoProblem)
      io.err << "kelm print: warning: printed without the logo: " << shownText(*file->logoProblem)
             << "\n";
    io.out << sendZpl(target, std::string(file->text())) << "\n";
    return kExitOk;
  }
  std::size_t pages = 0;
  PagePrinter::print(target.printer, settings.dpi, "Kelm label", [&](const auto& page) {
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

}  // namespace

ExportPainter paintInProcess() {
  return [](const Workspace& workspace, const ExportRequest& request, Streams& io) {
    const std::string& output = request.output;
    const std::string who = request.print ? "kelm print" : "kelm export";
    writeWarnings(workspace, who, io.err);
    const AppSettings& settings = workspace.settings;
    const auto fail = [&](const std::string& message) {
      io.err << who << ": " << shownText(message) << "\n";
      return kExitNothing;
    };
    try {
      ensureGuiApplication();
      if (request.print) return printInProcess(settings, *request.print, io);
      if (outputFormat(output) == OutputFormat::pdf && isListRun(settings)) {
        return exportListRun(settings, request, io);
      }
      const auto bytes = exportBytes(settings, output, io.err);
      if (!bytes)
        return fail(nothingToShow(settings).value_or("the workspace has nothing to export"));
      writeOutput(output, *bytes, io.out);
    } catch (const EncoderError& e) {
      return fail(e.what());
    } catch (const RenderError& e) {
      return fail(e.what());
    } catch (const PdfError& e) {
      return fail(e.what());
    } catch (const zpl::ZplError& e) {
      return fail(e.what());
    } catch (const printing::PrintError& e) {
      return fail(e.what());
    } catch (const FileError& e) {
      return fail("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " + e.reason());
    }
    return kExitOk;
  };
}

int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run(commands(paintInProcess()), args, out, err);
}

}  // namespace kelm::cli
