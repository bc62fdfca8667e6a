// The window's commands: how each reads the settings, runs off the window's thread, and ends in
// the status bar.
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <atomic>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "exports/list_run_pdf.h"
#include "exports/zpl_export.h"
#include "labels/run_files.h"
#include "labels/serial_run.h"
#include "models/utf.h"
#include "printing/cups_queues.h"
#include "printing/design_print.h"
#include "printing/print_error.h"
#include "printing/window_print.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "state/project_io.h"
#include "state/serial_log_csv.h"
#include "state/workspace_problem.h"
#include "ui/about_pane.h"
#include "ui/background.h"
#include "ui/dialogs.h"
#include "exports/export_actions.h"
#include "ui/home_page.h"
#include "ui/recent_projects.h"
#include "ui/serialization_log.h"

namespace kelm {
namespace {

// Projects are opened and saved as .kelm or .json files.
const FileTypeGroup kProjectType{"Kelm Project", {"kelm", "json"}};
const FileTypeGroup kImageType{"Image", {"png", "jpg", "jpeg"}};
const FileTypeGroup kPngType{"PNG image", {"png"}};
const FileTypeGroup kPdfType{"PDF document", {"pdf"}};
const FileTypeGroup kTextType{"Text", {"txt"}};
const FileTypeGroup kCsvType{"CSV", {"csv"}};
// Warnings of a project that opened with defaults, in the status bar; the last counts the rest.
constexpr std::size_t kOpenWarningLines = 3;

std::string text(const std::vector<unsigned char>& bytes) {
  // The bytes are copied one for one into a std::string, the form SavedFile carries.
  return {bytes.begin(), bytes.end()};
}

// The message a failed command shows, from what it threw.
std::string reasonOf(std::exception_ptr error) {
  try {
    // A standard exception gives its what(); anything else gives a fixed message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unexpected error";
  }
}

std::string svgProblem(const AppSettings& settings) {
  // SVG is refused outright outside the single 1D and 2D modes; otherwise the reason is the data's
  // resolve error, or the fixed note when resolve reports none.
  if (settings.mode != AppMode::oneD && settings.mode != AppMode::twoD)
    return "SVG export is for single 1D or 2D codes";
  return settings.data.resolve().error.value_or("the code has no size at these print settings");
}

std::string pdfProblem(const AppSettings& settings) {
  // Serial and combo modes take their reason from nothingToShow; single codes take it from
  // resolving the data.
  if (isSerial(settings.mode) || settings.mode == AppMode::combo)
    return nothingToShow(settings).value_or("the workspace has nothing to export");
  return settings.data.resolve().error.value_or("the code has no size at these print settings");
}

QString fileName(const std::filesystem::path& path) {
  return QString::fromStdString(utf::sanitize(path.filename().string()));
}

// "W × H px" from a PNG's header, which the PNG writer always puts first.
std::string pixelSize(const std::vector<unsigned char>& png) {
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, so the width is
  // at byte 16 and the height at byte 20, each 4 bytes big-endian. A shorter buffer gives an empty
  // summary.
  if (png.size() < 24) return {};
  const auto number = [&png](std::size_t at) {
    // The bytes 00 00 01 F4 read as 500.
    return (static_cast<unsigned long>(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) |
           png[at + 3];
  };
  return std::to_string(number(16)) + " × " + std::to_string(number(20)) + " px";
}

QString count(std::size_t n) {
  // Cast to qulonglong so the size_t count picks a QString::number overload on every platform.
  return QString::number(static_cast<qulonglong>(n));
}

}  // namespace

// ---- Running commands ----

void HomePage::finish(const QString& command, CommandOutcome outcome) {
  // Only a failure writes to the status bar; done and cancelled leave whatever the command showed.
  // The signal comes after, so listeners see the bar already updated.
  if (outcome.status == CommandOutcome::Status::failed) statusBar()->showMessage(outcome.message);
  emit commandFinished(command, outcome);
}

void HomePage::fail(const QString& command, const std::string& reason) {
  // The reason is sanitized and prefixed with the command: "PNG export failed: …".
  finish(command, {CommandOutcome::Status::failed,
                   command + " failed: " + QString::fromStdString(utf::sanitize(reason))});
}

void HomePage::failWith(const QString& command, std::exception_ptr error) {
  fail(command, reasonOf(error));
}

void HomePage::startProgress(const QString& what) {
  progressWhat_ = what;
  // Restarted with each run, so the rate in showProgress counts from this start.
  progressClock_.start();
  progress_->setValue(0);
  progress_->show();
  statusBar()->showMessage(what + "…");
}

void HomePage::showProgress(std::size_t done, std::size_t total) {
  // A report that arrives after endProgress has hidden the bar is dropped.
  if (!progress_->isVisible()) return;
  // 250 of 1000 sets 25 %; a total of 0 sets 0 rather than dividing by it.
  progress_->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
  QString message = progressWhat_ + ": " + count(done) + " of " + count(total) + " codes";
  const double seconds = progressClock_.elapsed() / 1000.0;
  // The rate shows only after 0.2 s with something done: 500 codes in 2 s shows "250 codes/s".
  if (seconds > 0.2 && done > 0)
    message += " · " + count(static_cast<std::size_t>(done / seconds)) + " codes/s";
  statusBar()->showMessage(message);
}

void HomePage::endProgress() {
  progress_->hide();
  statusBar()->clearMessage();
}

std::shared_ptr<std::atomic<bool>> HomePage::startStoppable(const QString& what) {
  // Each job gets a fresh flag. The window keeps it in stopRequested_ for Stop and for closing,
  // and the job keeps its own copy, which outlives the reset in endStoppable.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  stopRequested_ = stop;
  startProgress(what);
  // Enabled again, since a press of Stop disables the button.
  stop_->setEnabled(true);
  stop_->show();
  return stop;
}

void HomePage::endStoppable() {
  stop_->hide();
  // Only the window's hold on the flag is let go; a job still running keeps its copy.
  stopRequested_.reset();
  endProgress();
}

// Reports to the window from the export's thread at most once per percent or quarter second, so a
// long run never floods the window with events.
ExportProgress HomePage::progressReporter() {
  struct Shown {
    // permille holds the last reported share in thousandths; the test below compares it in whole
    // percents.
    std::atomic<int> permille{-1};
    std::atomic<qint64> at{0};
    QElapsedTimer clock;
  };
  auto shown = std::make_shared<Shown>();
  shown->clock.start();
  return [guard = QPointer<QObject>(this), shown](std::size_t done, std::size_t total) {
    // 1234 of 5000 is 246 permille, which is 24 %.
    const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
    const qint64 now = shown->clock.elapsed();
    const bool last = done == total;
    // A report passes when it is the last one, when the percent has changed, or when 250 ms have
    // gone since the last that passed.
    if (!last && permille / 10 == shown->permille.load() / 10 && now - shown->at.load() < 250)
      return;
    shown->permille = permille;
    shown->at = now;
    // Posted with the guard so showProgress runs on the window's thread, never on the export's.
    postToWindow(guard, [guard, done, total] {
      static_cast<HomePage*>(guard.data())->showProgress(done, total);
    });
  };
}

void HomePage::exportFile(const QString& command, Produce produce, Explain nothing,
                          bool showsProgress,
                          std::function<void(const std::filesystem::path&)> written) {
  statusBar()->clearMessage();
  // Shared holders the job fills on its thread and the completion reads after it; the reason is
  // filled only when no file was made.
  auto made = std::make_shared<std::optional<SavedFile>>();
  auto why = std::make_shared<std::string>();
  ExportProgress progress;
  if (showsProgress) {
    startProgress("Writing the sheet");
    progress = progressReporter();
  }
  runInBackground(
      this,
      [made, why, produce = std::move(produce), nothing = std::move(nothing), progress] {
        *made = produce(progress);
        if (!*made) *why = nothing();
      },
      [this, command, made, why, showsProgress,
       written = std::move(written)](std::exception_ptr error) {
        // Progress ends before any outcome, so a failure's message is not hidden behind the
        // progress text.
        if (showsProgress) endProgress();
        if (error) return failWith(command, error);
        if (!*made) return fail(command, *why);
        // A made file goes on to the save dialog, and nothing is asked before it exists.
        deliver(command, std::move(**made), written);
      });
}

void HomePage::deliver(const QString& command, SavedFile file,
                       std::function<void(const std::filesystem::path&)> written) {
  const std::optional<std::filesystem::path> path =
      dialogs_.saveFile(file.type, file.suggestedName);
  // Cancelling the save dialog is a silent cancel, with no file written.
  if (!path) return finish(command, {CommandOutcome::Status::cancelled, {}});
  auto bytes =
      std::make_shared<std::string>(file.bytesFor ? file.bytesFor(*path) : std::move(file.bytes));
  runInBackground(
      this, [path = *path, bytes] { writeFileAtomic(path, *bytes); },
      [this, command, path = *path, summary = file.summary,
       written = std::move(written)](std::exception_ptr error) {
        if (error) return failWith(command, error);
        // `written` runs only once the write has succeeded, before the message, so a Save marks
        // the project saved only when it is on disk.
        if (written) written(path);
        // Save says "Saved"; every other command says "Wrote", with any summary in brackets:
        // "Wrote code.png (500 × 500 px).".
        statusBar()->showMessage(
            (command == "Save" ? "Saved " : "Wrote ") + fileName(path) +
            (summary.empty() ? QString() : " (" + QString::fromStdString(summary) + ")") + ".");
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

void HomePage::exportPng() {
  // A copy taken at the click: the job works on this snapshot whatever is edited while it runs.
  const AppSettings settings = state_.appControllerProvider.state();
  exportFile(
      "PNG export",
      [settings](const ExportProgress&) -> std::optional<SavedFile> {
        const auto png = ExportActions::pngExport(settings);
        if (!png) return std::nullopt;
        SavedFile file{text(*png), kPngType, "code.png"};
        file.summary = pixelSize(*png);
        return file;
      },
      [settings] { return nothingToRender(settings); }, false);
}

void HomePage::exportSvg() {
  const AppSettings settings = state_.appControllerProvider.state();
  // The single code's size is read here on the window's thread and handed to the job as a copy.
  const std::optional<SizeResult> single = state_.singleSizeProvider.value();
  exportFile(
      "SVG export",
      [settings, single](const ExportProgress&) {
        return savedFile(ExportActions::exportSvg(settings, single));
      },
      [settings] { return svgProblem(settings); }, false);
}

void HomePage::exportPdf() {
  const AppSettings settings = state_.appControllerProvider.state();
  // A list run goes to a series of numbered files instead of one sheet.
  if (isListRun(settings)) return exportListRunPdf();
  const std::optional<SizeResult> single = state_.singleSizeProvider.value();
  exportFile(
      "PDF export",
      [settings, single](const ExportProgress& progress) {
        return savedFile(ExportActions::exportPdf(settings, single, progress));
      },
      [settings] { return pdfProblem(settings); }, isSerial(settings.mode));
}

void HomePage::exportZpl() {
  const AppSettings settings = state_.appControllerProvider.state();
  exportFile(
      "ZPL export",
      [settings](const ExportProgress& progress) {
        return savedFile(ZplExport::exportZpl(settings, progress));
      },
      [settings] { return pdfProblem(settings); }, isSerial(settings.mode));
}

// A label printer (a CUPS queue without a driver) gets the ZPL, streamed; any other printer a
// PDF, as `kelm print` sends them (printing/window_print), off the window's thread with progress
// and Stop, and recorded in the job log. "Print to File (PDF)" writes the PDF export there.
void HomePage::printDesign() {
  statusBar()->clearMessage();
  const QString command = "Print";
  const AppSettings settings = state_.appControllerProvider.state();
  // With no printer, the command fails before the Print dialog opens.
  if (!dialogs_.hasPrinters()) {
    return fail(command, "no printer is set up. Add one in the system's printer settings (CUPS), "
                         "or export a PDF and print that");
  }
  const std::optional<PrintRequest> request = dialogs_.choosePrint();
  if (!request) return finish(command, {CommandOutcome::Status::cancelled, {}});
  // "Print to File" writes the PDF export to the named file instead of printing.
  if (request->pdfFile) return printToPdf(*request);
  // Only the copies differ from the snapshot taken at the click.
  const AppSettings printed = settings.copyWith({.jobCopies = request->copies});
  printing::WindowPrint print;
  print.printer = request->printer;
  if (request->fromPage > 0) {
    // A from-page above 0 asks for a range, and a to-page below it is raised: 3 and 1 give "3-3".
    print.pageRanges = std::to_string(request->fromPage) + "-" +
                       std::to_string(std::max(request->fromPage, request->toPage));
  }
  // The record names the project file only when the design printed is the file's.
  if (projectPath_ && !hasUnsavedChanges()) print.design = projectPath_->string();
  const auto stop = startStoppable("Printing");
  auto sent = std::make_shared<std::string>();
  runInBackground(
      this,
      [printed, print, stop, sent, progress = progressReporter()] {
        *sent = printing::printFromWindow(printed, print, progress, [stop] { return stop->load(); });
      },
      [this, command, sent](std::exception_ptr error) {
        endStoppable();
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const printing::PrintStopped& e) {
            statusBar()->showMessage(QString("Print ") + QString::fromStdString(e.what()) + ".");
            return finish(command, {CommandOutcome::Status::cancelled, {}});
          } catch (...) {
          }
          return failWith(command, error);
        }
        std::string message = *sent;
        // The job's sentence starts in lower case; its first letter is raised, so "sent …" shows
        // as "Sent …".
        if (!message.empty()) message[0] = static_cast<char>(std::toupper(message[0]));
        statusBar()->showMessage(QString::fromStdString(utf::sanitize(message)) + ".");
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

// The PDF the export writes, at the file the Print dialog named.
void HomePage::printToPdf(const PrintRequest& request) {
  const QString command = "Print";
  const AppSettings settings = state_.appControllerProvider.state();
  const std::filesystem::path path = *request.pdfFile;
  // A list run printed to a file shows progress but has no Stop: its stop predicate always answers
  // false.
  if (isListRun(settings)) {
    auto written = std::make_shared<ListRunWritten>();
    startProgress("Writing the list run");
    runInBackground(
        this,
        [settings, path, written, progress = progressReporter()] {
          *written = writeListRunPdf(settings, path, RunFiles::kDefaultPerFile, progress,
                                     [] { return false; });
        },
        [this, command, written](std::exception_ptr error) {
          endProgress();
          if (error) return failWith(command, error);
          const auto& files = written->files;
          // One file names only itself; more add "and the files after it".
          statusBar()->showMessage("Wrote " + count(written->items) + " codes to " +
                                   fileName(files.front()) +
                                   (files.size() == 1 ? QString() : " and the files after it") +
                                   ".");
          finish(command, {CommandOutcome::Status::done, {}});
        });
    return;
  }
  const std::optional<SizeResult> single = state_.singleSizeProvider.value();
  const bool serial = isSerial(settings.mode);
  if (serial) startProgress("Writing the sheet");
  auto made = std::make_shared<bool>(false);
  runInBackground(
      this,
      [settings, single, path, made, progress = serial ? progressReporter() : ExportProgress{}] {
        const std::optional<ExportedFile> pdf = ExportActions::exportPdf(settings, single, progress);
        // No PDF leaves `made` false, and the completion gives pdfProblem's reason.
        if (!pdf) return;
        writeFileAtomic(path, std::string(pdf->bytes.begin(), pdf->bytes.end()));
        *made = true;
      },
      [this, command, settings, path, made, serial](std::exception_ptr error) {
        if (serial) endProgress();
        if (error) return failWith(command, error);
        if (!*made) return fail(command, pdfProblem(settings));
        statusBar()->showMessage("Wrote " + fileName(path) + ".");
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

// A list run goes to numbered files of at most 5,000 codes beside the name chosen, as
// `kelm export` writes it: the name is asked first, then the files are made one at a time.
void HomePage::exportListRunPdf() {
  statusBar()->clearMessage();
  const QString command = "PDF export";
  const AppSettings settings = state_.appControllerProvider.state();
  const std::optional<Batch>& batch = state_.batchProvider.value();
  // An absent or empty batch fails before any name is asked for.
  if (!batch || batch->items.empty()) return fail(command, pdfProblem(settings));
  const std::optional<std::filesystem::path> path =
      dialogs_.saveFile(kPdfType, suggestedExportName(settings.mode));
  if (!path) return finish(command, {CommandOutcome::Status::cancelled, {}});
  auto written = std::make_shared<ListRunWritten>();
  const auto stop = startStoppable("Writing the list run");
  runInBackground(
      this,
      [settings, path = *path, written, stop, progress = progressReporter()] {
        *written = writeListRunPdf(settings, path, RunFiles::kDefaultPerFile, progress,
                                   [stop] { return stop->load(); });
      },
      [this, command, written](std::exception_ptr error) {
        endStoppable();
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const ListRunError& e) {
            // Only a stopped ListRunError is a cancel; any other error, of any type, is a failure
            // with its message.
            if (e.stopped()) {
              // What the user asked for is no failure: say where the run stands.
              statusBar()->showMessage(QString("PDF export ") + e.what() + ".");
              return finish(command, {CommandOutcome::Status::cancelled, {}});
            }
          } catch (...) {
          }
          return failWith(command, error);
        }
        const auto& files = written->files;
        // Several files are named by their count, first and last: "Wrote 12000 codes to 3 files,
        // a.pdf to c.pdf.".
        statusBar()->showMessage(
            "Wrote " + count(written->items) + " codes to " +
            (files.size() == 1 ? fileName(files.front())
                               : QString::number(files.size()) + " files, " +
                                     fileName(files.front()) + " to " + fileName(files.back())) +
            ".");
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

void HomePage::copyPng() {
  statusBar()->clearMessage();
  const AppSettings settings = state_.appControllerProvider.state();
  // The PNG is made on the job's thread; the clipboard is only touched in the completion, on the
  // window's thread.
  auto png = std::make_shared<std::optional<std::vector<unsigned char>>>();
  runInBackground(
      this, [settings, png] { *png = ExportActions::pngExport(settings); },
      [this, settings, png](std::exception_ptr error) {
        if (error) return failWith("Copy", error);
        if (!*png) return fail("Copy", nothingToRender(settings));
        // The clipboard copy can throw, and that becomes a failure instead of leaving the event
        // loop.
        try {
          dialogs_.copyPng(**png);
        } catch (...) {
          return failWith("Copy", std::current_exception());
        }
        finish("Copy", {CommandOutcome::Status::done, {}});
      });
}

// ---- Projects ----

// Saves over the project's own file; a design never saved asks where, as "Save As…" does.
void HomePage::saveProject() {
  // A design with no file goes to Save As, which asks for a name.
  if (!projectPath_) return saveProjectAs();
  statusBar()->clearMessage();
  writeProject("Save", *projectPath_, state_.appControllerProvider.state());
}

void HomePage::saveProjectAs() {
  statusBar()->clearMessage();
  const AppSettings settings = state_.appControllerProvider.state();
  // The suggested name is the current file's name, or "design.kelm" for a design never saved.
  const std::string suggested = projectPath_ ? projectPath_->filename().string() : "design.kelm";
  deliver("Save",
          SavedFile{ProjectIo::encode(settings), kProjectType, suggested,
                    [settings](const std::filesystem::path& path) {
                      return ProjectIo::encodeFor(settings, path);
                    }},
          [this, settings](const std::filesystem::path& path) { markSaved(path, settings); });
}

void HomePage::writeProject(const QString& command, const std::filesystem::path& path,
                            const AppSettings& settings) {
  runInBackground(
      this, [path, settings] { writeFileAtomic(path, ProjectIo::encodeFor(settings, path)); },
      [this, command, path, settings](std::exception_ptr error) {
        if (error) return failWith(command, error);
        markSaved(path, settings);
        statusBar()->showMessage("Saved " + fileName(path) + ".");
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

void HomePage::openProject() {
  statusBar()->clearMessage();
  const std::optional<std::filesystem::path> path = dialogs_.openFile(kProjectType);
  if (!path) return finish("Open", {CommandOutcome::Status::cancelled, {}});
  readAndOpen("Open", *path);
}

void HomePage::openRecent(const QString& path) {
  statusBar()->clearMessage();
  readAndOpen("Open", std::filesystem::path(path.toStdString()));
}

void HomePage::openProjectFile(const std::filesystem::path& path) {
  statusBar()->clearMessage();
  readAndOpen("Open", path);
}

void HomePage::readAndOpen(const QString& command, const std::filesystem::path& path) {
  // Nothing is lost unasked: the changes are asked about before the project replaces them.
  if (!mayDiscardChanges("opening " + path.filename().string()))
    return finish(command, {CommandOutcome::Status::cancelled, {}});
  auto opened = std::make_shared<ProjectReading>();
  runInBackground(
      this, [path, opened] { *opened = ProjectIo::readFromPath(path); },
      [this, command, path, opened](std::exception_ptr error) {
        if (error) {
          // A recent project that cannot be read any more leaves the list.
          if (!QFileInfo::exists(QString::fromStdString(path.string()))) {
            RecentProjects::remove(QString::fromStdString(path.string()));
            rebuildRecentMenu();
          }
          return failWith(command, error);
        }
        applyOpened(path, *opened);
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

void HomePage::applyOpened(const std::filesystem::path& path, const ProjectReading& reading) {
  projectPath_ = path;
  // The baseline is set before replace, so whatever reacts to the replace already sees no unsaved
  // changes.
  baseline_ = reading.settings;
  state_.appControllerProvider.replace(reading.settings);
  RecentProjects::add(QString::fromStdString(path.string()));
  rebuildRecentMenu();
  updateTitle();
  // The file opens as far as it can be read; what was passed over is said, not hidden.
  const std::vector<std::string> warnings = reading.summary(kOpenWarningLines);
  if (warnings.empty()) return;
  QString text = "Opened " + fileName(path) + " with defaults where it could not be read: ";
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i > 0) text += "; ";
    text += QString::fromStdString(warnings[i]);
  }
  statusBar()->showMessage(text);
}

void HomePage::markSaved(const std::filesystem::path& path, const AppSettings& settings) {
  projectPath_ = path;
  baseline_ = settings;
  RecentProjects::add(QString::fromStdString(path.string()));
  rebuildRecentMenu();
  updateTitle();
}

void HomePage::rebuildRecentMenu() {
  // The menu is rebuilt from the stored list each time, so its items never pile up.
  recentMenu_->clear();
  const QStringList recent = RecentProjects::load();
  for (const QString& path : recent) {
    QAction* item = recentMenu_->addAction(QFileInfo(path).fileName());
    item->setToolTip(path);
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
  }
  // The separator and the enabled Clear Menu appear only when there are entries.
  if (!recent.isEmpty()) recentMenu_->addSeparator();
  QAction* clear = recentMenu_->addAction("Clear Menu", this, [this] {
    RecentProjects::clear();
    rebuildRecentMenu();
  });
  clear->setEnabled(!recent.isEmpty());
}

// The question's "Save": over the project's own file, or where the user says. False when the
// save was cancelled or failed, so nothing is lost.
bool HomePage::saveBeforeLeaving() {
  const AppSettings settings = state_.appControllerProvider.state();
  std::optional<std::filesystem::path> path = projectPath_;
  // A design with no file asks where; cancelling returns false, and the close or open that asked
  // does not go ahead.
  if (!path) path = dialogs_.saveFile(kProjectType, "design.kelm");
  if (!path) return false;
  try {
    // Written on the window's thread at once, because the close or open waits on this answer.
    writeFileAtomic(*path, ProjectIo::encodeFor(settings, *path));
  } catch (...) {
    failWith("Save", std::current_exception());
    return false;
  }
  markSaved(*path, settings);
  return true;
}

// ---- Logo, About, log ----

void HomePage::pickLogo() {
  statusBar()->clearMessage();
  const std::optional<std::filesystem::path> path = dialogs_.openFile(kImageType);
  if (!path) return finish("Pick logo", {CommandOutcome::Status::cancelled, {}});
  takeLogo(*path, "Pick logo");
}

// Applied to the settings current when the dialog closes or the file is dropped; the logo size is
// left alone, and a size of 0 is pointed out, as the logo would not show.
void HomePage::takeLogo(const std::filesystem::path& path, const QString& command) {
  // Only the logo path changes; as a settings change, it is one step of the undo history.
  state_.appControllerProvider.update([&](const AppSettings& s) {
    return s.copyWith({.logoImagePath = std::optional<std::string>(path.string())});
  });
  const AppSettings& settings = state_.appControllerProvider.state();
  // The note also shows when the logo size is not a number, and when the mode has no 2D code to
  // carry the logo.
  if (!(settings.logoSideMm > 0) || !hasTwoD(settings.mode)) {
    statusBar()->showMessage("Logo " + fileName(path) +
                             " chosen; it shows on a 2D code once “Logo size” is above 0.");
  }
  finish(command, {CommandOutcome::Status::done, {}});
}

void HomePage::showAbout() {
  // About always ends as done.
  showAboutSheet(this);
  finish("About", {CommandOutcome::Status::done, {}});
}

void HomePage::saveLogText(const std::string& logText) {
  // The log's text is saved as it is, through the save dialog, as serials.txt.
  deliver("Save log", SavedFile{logText, kTextType, "serials.txt"}, {});
}

void HomePage::saveLogCsv(const LogSource& source) {
  statusBar()->clearMessage();
  auto csv = std::make_shared<std::string>();
  runInBackground(
      this,
      [source, csv] {
        // The job reads the source's own snapshot, not the window's current settings.
        const AppSettings& settings = *source.settings;
        std::ostringstream out;
        if (isListRun(settings)) {
          // Each row names the file of the split run the PDF command writes by default.
          std::variant<SerialRun, std::string> run = SerialRun::of(settings);
          // A run that cannot be made throws its refusal, which the completion reports as the
          // failure's reason.
          if (const std::string* refusal = std::get_if<std::string>(&run))
            throw std::runtime_error(*refusal);
          const SerialRun& made = std::get<SerialRun>(run);
          writeRunLogCsv(out, settings, made,
                         RunFiles::of(settings, made.layout(), suggestedExportName(settings.mode)));
        } else {
          // Otherwise the rows come from the source's batch and label, one record per serial.
          writeSerialLogCsv(out, settings, *source.batch,
                            serialLogRecords(settings, *source.batch, *source.label));
        }
        *csv = std::move(out).str();
      },
      [this, csv](std::exception_ptr error) {
        if (error) return failWith("Save log", error);
        // The CSV is made first, and the save dialog opens only once it exists.
        deliver("Save log", SavedFile{std::move(*csv), kCsvType, "serials.csv"}, {});
      });
}

}  // namespace kelm
