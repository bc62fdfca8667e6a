/*
 * Turns a settled export request into bytes written to a file or standard output, or into one
 * "kelm export: …" failure line. exportVector and exportDots are the entry points. Each writes the
 * workspace warnings and runs its work inside reportingFailures, which turns encoder, render, PDF
 * and file exceptions into a message and kExitNothing. A PDF list run branches to exportListRun,
 * which writes one atomic file for each RunFiles part. Graphic ZPL branches to exportGraphicZpl,
 * which streams into a ZplOutput sink. The PNG and ZPL paths hold any exception until the warnings
 * are written, then rethrow it, so warnings always come first.
 */
#include "file_export.h"


#include <algorithm>
#include <exception>
#include <new>
#include <variant>

#include "descriptor_output.h"
#include "exit_codes.h"
#include "exports/dot_exports.h"
#include "exports/vector_exports.h"
#include "formats/pdf/pdf_error.h"
#include "formats/zpl/zpl_error.h"
#include "labels/run_files.h"
#include "labels/serial_run.h"
#include "output_format.h"
#include "progress_meter.h"
#include "render/render_error.h"
#include "state/atomic_file.h"
#include "stop_on_signals.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "workspace_loader.h"
#include "workspace_problem.h"
#include "zpl_output.h"

namespace kelm::cli {
namespace {

// A serial-list run's sheet, `perFile` items a file, each file a complete sheet written
// atomically. Only the list stays for the whole run: each file's items, payloads and document are
// made when it is written and let go after. A failure names the files already complete, which
// stay whole.
int exportListRun(const AppSettings& settings, const ExportRequest& request, Streams& io) {
  // SerialRun::of yields either the run or a refusal text. A refusal is reported and ends the
  // command before any file is planned.
  std::variant<SerialRun, std::string> made = SerialRun::of(settings);
  if (const std::string* refusal = std::get_if<std::string>(&made)) {
    io.err << "kelm export: " << shownText(*refusal) << "\n";
    return kExitNothing;
  }
  const SerialRun& run = std::get<SerialRun>(made);
  // RunFiles splits the run into parts of request.perFile items, and each part carries its first
  // and last item and its path.
  const RunFiles files = RunFiles::of(settings, run.layout(), request.output, request.perFile);
  std::vector<std::string> written;
  // Reads `written` when it is called, not when it is defined. With three of five files done it
  // gives "3 of 5 files were completed, "first" to "third""; with one done it uses the singular
  // "was".
  const auto completed = [&] {
    if (written.empty()) return std::string("no file was completed");
    const std::string of = " of " + std::to_string(files.count());
    if (written.size() == 1) return "1" + of + " files was completed, " + quotedText(written.front());
    return std::to_string(written.size()) + of + " files were completed, " +
           quotedText(written.front()) + " to " + quotedText(written.back());
  };
  // A signal finishes the file under way and stops the run there, naming the files complete.
  const StopOnSignals stop;
  // The meter's total is the run's item count, not its file count, so one bar covers every file.
  ProgressMeter progress(io.err, io.errIsTerminal, run.size());
  try {
    for (std::size_t i = 0; i < files.count(); ++i) {
      if (stop.stopped()) {
        progress.finish();
        io.err << "kelm export: interrupted; " << completed() << "\n";
        return kExitNothing;
      }
      const RunFiles::Part part = files.part(i);
      // The batch reports progress within its own part, so adding part.first keeps the meter
      // counting across files. For example, 10 done in a part starting at item 5000 shows 5010.
      const ExportedFile file = VectorExports::batchPdfOf(
          settings, run.batch(part.first, part.last),
          [&](std::size_t done, std::size_t) { progress.update(part.first + done); });
      // Every file is built from the same settings, so the logo problem is warned about once, from
      // the first file.
      if (i == 0) warnOfLogo(file.logoProblem, io.err);
      // The path is added only after writeFileAtomic returns, so a file whose write throws is
      // never listed as completed.
      writeFileAtomic(part.path, file.text());
      written.push_back(part.path);
    }
  } catch (const std::exception& e) {
    progress.finish();
    const std::string done = completed();
    // FileError gives its action, path and reason, and bad_alloc gets a fixed phrase. Any other
    // exception gives its what() text.
    const auto* file = dynamic_cast<const FileError*>(&e);
    std::string why = file ? "cannot " + file->action() + " " +
                                 quotedText(file->path().string()) + ": " + file->reason()
                           : dynamic_cast<const std::bad_alloc*>(&e) ? std::string("ran out of memory")
                                                                     : std::string(e.what());
    if (why.ends_with('.')) why.pop_back();  // the completed files follow in the same sentence
    io.err << "kelm export: " << shownText(why) << "; " << done << "\n";
    // Reported here instead of being rethrown to reportingFailures, so the list of completed files
    // goes out in the same line.
    return kExitNothing;
  }
  return kExitOk;
}

// A graphic ZPL written label by label as it is drawn, to a file (renamed into place when whole)
// or standard output: a run of any length needs the memory of a few labels.
int exportGraphicZpl(const Workspace& workspace, const ExportRequest& request, Streams& io) {
  const AppSettings& settings = workspace.settings;
  // Any exception from opening, drawing or committing is held here, so the sink is closed and the
  // warnings written before it is reported.
  std::exception_ptr failure;
  bool made = false;
  std::optional<std::string> logoProblem;
  std::optional<ZplOutput> sink;
  try {
    const PrintLogo logo = PrintLogo::of(settings);
    logoProblem = logo.problem;
    sink.emplace(request.output, io.out);
    // Starts with a total of 0; writeGraphicZpl's callback supplies the total with each update.
    ProgressMeter progress(io.err, io.errIsTerminal, 0);
    made = DotExports::writeGraphicZpl(
        settings, *sink,
        [&](std::size_t done, std::size_t total) { progress.update(done, total); }, &logo);
    progress.finish();
    // commit is called only when writeGraphicZpl reports something drawn; otherwise the sink is
    // destroyed uncommitted.
    if (made) sink->commit();
  } catch (...) {
    failure = std::current_exception();
  }
  sink.reset();  // an unfinished file goes before anything is said
  // The workspace's warnings come first, as with every other export, failed or not.
  writeWarnings(workspace, "kelm export", io.err);
  try {
    // Rethrowing inside reportingFailures gives the shared message for encoder, render, PDF and
    // file failures. ZplError and ExportInterrupted are not among those types, so they are caught
    // below.
    return reportingFailures(io, [&] {
      if (failure) std::rethrow_exception(failure);
      // Nothing drawn: the nothing-to-export report is given and the logo warning is skipped.
      if (!made) return reportNothingToExport(settings, io);
      warnOfLogo(logoProblem, io.err);
      return kExitOk;
    });
  } catch (const zpl::ZplError& e) {
    io.err << "kelm export: " << shownText(e.what()) << "\n";
    return kExitNothing;
  } catch (const ExportInterrupted& e) {
    io.err << "kelm export: " << e.what() << "\n";
    return kExitNothing;
  }
}

}  // namespace


void writeOutput(const std::string& output, const std::vector<unsigned char>& bytes,
                 std::ostream& out) {
  // Views the bytes as characters without copying them, for both the file and the stream write.
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (output != "-") {
    writeFileAtomic(output, data);
    return;
  }
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // The stream is checked after the write, and a failure becomes a FileWriteError naming "standard
  // output", reported like any file failure.
  if (const auto failure = outputFailure(out)) throw FileWriteError("standard output", *failure);
}

void warnOfLogo(const std::optional<std::string>& problem, std::ostream& err) {
  if (!problem) return;
  err << "kelm export: warning: exported without the logo: " << shownText(*problem) << "\n";
}


int reportNothingToExport(const AppSettings& settings, Streams& io) {
  // nothingToShow supplies the specific reason when the settings give one; the generic sentence
  // covers the rest.
  io.err << "kelm export: "
         << shownText(nothingToShow(settings).value_or("the workspace has nothing to export"))
         << "\n";
  return kExitNothing;
}

// Only the four listed exception types are caught; any other propagates to the caller unchanged.
int reportingFailures(Streams& io, const std::function<int()>& write) {
  const auto fail = [&](const std::string& message) {
    io.err << "kelm export: " << shownText(message) << "\n";
    return kExitNothing;
  };
  try {
    return write();
  } catch (const EncoderError& e) {
    return fail(e.what());
  } catch (const RenderError& e) {
    return fail(e.what());
  } catch (const PdfError& e) {
    return fail(e.what());
  } catch (const FileError& e) {
    // Builds "cannot <action> <quoted path>: <reason>" from the FileError's parts.
    return fail("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " + e.reason());
  }
}

int exportVector(const Workspace& workspace, const ExportRequest& request, Streams& io) {
  // Warnings are written before the work because no failure is held back here; a throw inside
  // reportingFailures comes after them anyway.
  writeWarnings(workspace, "kelm export", io.err);
  const AppSettings& settings = workspace.settings;
  return reportingFailures(io, [&] {
    const bool pdf = request.format == OutputFormat::pdf;
    // Only a PDF of a list run is split into files; an SVG of the same settings takes the
    // single-file path.
    if (pdf && isListRun(settings)) return exportListRun(settings, request, io);
    const std::optional<SizeResult> size = singleSizeFor(settings);
    ProgressMeter progress(io.err, io.errIsTerminal, 0);
    const std::optional<ExportedFile> file =
        pdf ? VectorExports::pdf(settings, size,
                                 [&](std::size_t done, std::size_t total) {
                                   progress.update(done, total);
                                 })
            : VectorExports::svg(settings, size);
    progress.finish();
    // An empty result means nothing to draw, which is reported with exit status 1 rather than as a
    // failure.
    if (!file) return reportNothingToExport(settings, io);
    warnOfLogo(file->logoProblem, io.err);
    writeOutput(request.output, file->bytes, io.out);
    return kExitOk;
  });
}

int exportDots(const Workspace& workspace, const ExportRequest& request, Streams& io) {
  const AppSettings& settings = workspace.settings;
  // Graphic ZPL streams label by label, so it leaves before the PNG path builds a whole file in
  // memory.
  if (request.format == OutputFormat::zpl) return exportGraphicZpl(workspace, request, io);
  std::optional<ExportedFile> file;
  std::exception_ptr failure;
  try {
    // An empty result means nothing to export, which leaves `file` empty for the check below.
    if (std::optional<DotExports::Png> png = DotExports::pngWithReport(settings)) {
      file = ExportedFile{std::move(png->bytes), "label.png", "PNG image", "png",
                          std::move(png->logoProblem)};
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The workspace's warnings come first, as with every other export, failed or not.
  writeWarnings(workspace, "kelm export", io.err);
  try {
    return reportingFailures(io, [&] {
      if (failure) std::rethrow_exception(failure);
      if (!file) return reportNothingToExport(settings, io);
      warnOfLogo(file->logoProblem, io.err);
      writeOutput(request.output, file->bytes, io.out);
      return kExitOk;
    });
  } catch (const zpl::ZplError& e) {
    io.err << "kelm export: " << shownText(e.what()) << "\n";
    return kExitNothing;
  }
}

}  // namespace kelm::cli
