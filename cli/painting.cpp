#include "painting.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <variant>
#include <vector>

#include "cli.h"
#include "descriptor_output.h"
#include "exit_codes.h"
#include "gui_application.h"
#include "labels/run_files.h"
#include "labels/serial_run.h"
#include "output_format.h"
#include "progress_meter.h"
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
                                                      std::ostream& err,
                                                      const ExportProgress& progress) {
  std::optional<ExportedFile> file;
  switch (outputFormat(output)) {
    case OutputFormat::svg:
      file = ExportActions::exportSvg(settings, singleSizeFor(settings));
      break;
    case OutputFormat::pdf:
      file = ExportActions::exportPdf(settings, singleSizeFor(settings), progress);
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

// A serial-list run's sheet, `perFile` items a file, each file a complete sheet written
// atomically. Only the list stays for the whole run: each file's items, payloads and document are
// made when it is written and let go after. A failure names the files already complete, which
// stay whole.
int exportListRun(const AppSettings& settings, const ExportRequest& request, Streams& io) {
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  if (const std::string* refusal = std::get_if<std::string>(&made)) {
    io.err << "kelm export: " << shownText(*refusal) << "\n";
    return kExitNothing;
  }
  const SerialRun& run = std::get<SerialRun>(made);
  const RunFiles files = RunFiles::of(settings, run.layout(), request.output, request.perFile);
  std::vector<std::string> written;
  const auto completed = [&] {
    return written.empty() ? std::string("no file was completed")
                           : std::to_string(written.size()) + " of " +
                                 std::to_string(files.count()) + " files were completed, " +
                                 quotedText(written.front()) + " to " + quotedText(written.back());
  };
  const StopOnSignals stop;
  ProgressMeter progress(io.err, io.errIsTerminal, run.size());
  try {
    for (std::size_t i = 0; i < files.count(); ++i) {
      if (stop.stopped()) {
        progress.finish();
        io.err << "kelm export: interrupted; " << completed() << "\n";
        return kExitNothing;
      }
      const RunFiles::Part part = files.part(i);
      const ExportedFile file = ExportActions::exportBatchPdfOf(
          settings, run.batch(part.first, part.last),
          [&](std::size_t done, std::size_t) { progress.update(part.first + done); });
      if (i == 0) warnOfLogo(file.logoProblem, io.err);
      writeFileAtomic(part.path, file.text());
      written.push_back(part.path);
    }
  } catch (const std::exception& e) {
    progress.finish();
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

}  // namespace

ExportPainter paintInProcess() {
  return [](const Workspace& workspace, const ExportRequest& request, Streams& io) {
    const std::string& output = request.output;
    writeWarnings(workspace, "kelm export", io.err);
    const AppSettings& settings = workspace.settings;
    const auto fail = [&](const std::string& message) {
      io.err << "kelm export: " << shownText(message) << "\n";
      return kExitNothing;
    };
    try {
      ensureGuiApplication();
      if (outputFormat(output) == OutputFormat::pdf && isListRun(settings)) {
        return exportListRun(settings, request, io);
      }
      ProgressMeter progress(io.err, io.errIsTerminal, 0);
      const auto bytes =
          exportBytes(settings, output, io.err, [&](std::size_t done, std::size_t total) {
            progress.update(done, total);
          });
      progress.finish();
      if (!bytes)
        return fail(nothingToShow(settings).value_or("the workspace has nothing to export"));
      writeOutput(output, *bytes, io.out);
    } catch (const EncoderError& e) {
      return fail(e.what());
    } catch (const RenderError& e) {
      return fail(e.what());
    } catch (const PdfError& e) {
      return fail(e.what());
    } catch (const FileError& e) {
      return fail("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " + e.reason());
    }
    return kExitOk;
  };
}

int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal) {
  return run(commands(paintInProcess()), args, out, err, errIsTerminal);
}

}  // namespace kelm::cli
