#include "ui/home_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

#include "exports/painted/zpl_export.h"
#include "models/utf.h"
#include "printing/cups_queues.h"
#include "printing/page/page_printer.h"
#include "printing/print_error.h"
#include "state/atomic_file.h"
#include "state/project_io.h"
#include "state/workspace_problem.h"
#include "ui/about_pane.h"
#include "ui/background.h"
#include "ui/dialogs.h"
#include "exports/painted/export_actions.h"
#include "ui/inputs_panel.h"
#include "ui/preview_pane.h"
#include "ui/serialization_log.h"
#include "ui/size_readout.h"
#include "ui/toolbar_icons.h"

namespace kelm {
namespace {

const FileTypeGroup kProjectType{"Kelm Project", {"kelm", "json"}};
const FileTypeGroup kImageType{"Image", {"png", "jpg", "jpeg"}};
const FileTypeGroup kPngType{"PNG image", {"png"}};
const FileTypeGroup kTextType{"Text", {"txt"}};

constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kSplitterKey = "window/sidebars";
// Warnings of a project that opened with defaults, in the status bar; the last counts the rest.
constexpr std::size_t kOpenWarningLines = 3;

// The left sidebar: the inputs panel.
QWidget* makeInputsPanel(AppController& controller, QWidget* parent) {
  return new InputsPanel(controller, parent);
}

std::string text(const std::vector<unsigned char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The message a failed command shows, from what it threw.
std::string reasonOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unexpected error";
  }
}

std::string svgProblem(const AppSettings& settings) {
  if (settings.mode != AppMode::oneD && settings.mode != AppMode::twoD)
    return "SVG export is for single 1D or 2D codes";
  return settings.data.resolve().error.value_or("the code has no size at these print settings");
}

std::string pdfProblem(const AppSettings& settings) {
  if (isSerial(settings.mode) || settings.mode == AppMode::combo)
    return nothingToShow(settings).value_or("the workspace has nothing to export");
  return settings.data.resolve().error.value_or("the code has no size at these print settings");
}

}  // namespace

HomePage::HomePage(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      dialogs_(dialogs),
      baseline_(state.appControllerProvider.state()) {
  qRegisterMetaType<kelm::CommandOutcome>();
  // The toolbar is part of the frame: no menu to hide it.
  setContextMenuPolicy(Qt::NoContextMenu);
  buildMenu();
  buildToolbar();
  buildPanes();
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setMaximumWidth(200);
  progress_->setFormat("Sheet %p%");
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);
  restoreWindowSettings();
  titleSubscription_ = state_.appControllerProvider.observe([this] { updateTitle(); });
  updateTitle();
}

HomePage::~HomePage() = default;

void HomePage::buildMenu() {
  QMenu* file = menuBar()->addMenu("File");
  QAction* print = file->addAction("Print…", this, &HomePage::printDesign);
  print->setShortcut(QKeySequence::Print);
  QMenu* menu = menuBar()->addMenu("Kelm");
  QAction* about = menu->addAction("About Kelm", this, &HomePage::showAbout);
  about->setMenuRole(QAction::AboutRole);
  menu->addSeparator();
  QAction* quit = menu->addAction("Quit Kelm", this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);
  quit->setMenuRole(QAction::QuitRole);
}

void HomePage::buildToolbar() {
  toolbar_ = addToolBar("Toolbar");
  toolbar_->setObjectName("toolbar");
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setFixedHeight(kToolbarHeight);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar_->toggleViewAction()->setVisible(false);

  auto* title = new QLabel("Kelm", toolbar_);
  QFont font = title->font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  title->setFixedWidth(kTitleWidth);
  title->setContentsMargins(12, 0, 0, 0);
  toolbar_->addWidget(title);
  auto* spacer = new QWidget(toolbar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar_->addWidget(spacer);

  const struct {
    const char* label;
    ToolbarIcon icon;
    void (HomePage::*run)();
  } buttons[] = {
      {"Open", ToolbarIcon::folder, &HomePage::openProject},
      {"Save", ToolbarIcon::floppy, &HomePage::saveProject},
      {"Pick logo", ToolbarIcon::photo, &HomePage::pickLogo},
      {"Copy", ToolbarIcon::clipboard, &HomePage::copyPng},
      {"PNG", ToolbarIcon::filledPhoto, &HomePage::exportPng},
      {"SVG", ToolbarIcon::textDocument, &HomePage::exportSvg},
      {"PDF", ToolbarIcon::richDocument, &HomePage::exportPdf},
      {"ZPL", ToolbarIcon::textDocument, &HomePage::exportZpl},
      {"About", ToolbarIcon::info, &HomePage::showAbout},
  };
  for (const auto& button : buttons) {
    QAction* action = toolbar_->addAction(toolbarIcon(button.icon), button.label);
    connect(action, &QAction::triggered, this, button.run);
  }
}

void HomePage::buildPanes() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("sidebars");
  splitter_->setChildrenCollapsible(true);

  QWidget* inputs = makeInputsPanel(state_.appControllerProvider, splitter_);
  inputs->setMinimumWidth(kInputsMinWidth);
  inputs->setMaximumWidth(kInputsMaxWidth);

  auto* central = new QWidget(splitter_);
  central->setMinimumWidth(kCentralMinWidth);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  preview_ = new PreviewPane(state_, central);
  readout_ = new SizeReadout(state_, central);
  column->addWidget(preview_, 1);
  column->addWidget(readout_);

  log_ = new SerializationLog(
      state_, dialogs_, [this](const std::string& text) { saveLogText(text); }, splitter_);

  splitter_->addWidget(inputs);
  splitter_->addWidget(central);
  splitter_->addWidget(log_);
  // Dragging a sidebar under half its minimum width hides it; the centre never hides.
  splitter_->setCollapsible(0, true);
  splitter_->setCollapsible(1, false);
  splitter_->setCollapsible(2, true);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setStretchFactor(2, 0);
  setCentralWidget(splitter_);
}

void HomePage::restoreWindowSettings() {
  const QSettings settings;
  if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) resize(1280, 820);
  if (!splitter_->restoreState(settings.value(kSplitterKey).toByteArray())) {
    // Sizes are shared out in proportion to the splitter's width: give it the window's first, so
    // the sidebars start at their own widths and the centre takes the rest.
    splitter_->resize(width(), splitter_->height());
    splitter_->setSizes({kInputsInitialWidth,
                         width() - kInputsInitialWidth - SerializationLog::kInitialWidth,
                         SerializationLog::kInitialWidth});
  }
}

void HomePage::saveWindowSettings() const {
  QSettings settings;
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kSplitterKey, splitter_->saveState());
}

QAction* HomePage::command(const QString& label) const {
  for (QAction* action : toolbar_->actions())
    if (action->text() == label) return action;
  return nullptr;
}

// ---- Running commands ----

void HomePage::finish(const QString& command, CommandOutcome outcome) {
  if (outcome.status == CommandOutcome::Status::failed) statusBar()->showMessage(outcome.message);
  emit commandFinished(command, outcome);
}

void HomePage::fail(const QString& command, const std::string& reason) {
  finish(command, {CommandOutcome::Status::failed,
                   command + " failed: " + QString::fromStdString(utf::sanitize(reason))});
}

void HomePage::failWith(const QString& command, std::exception_ptr error) {
  fail(command, reasonOf(error));
}

void HomePage::setProgress(std::optional<int> percent) {
  progress_->setVisible(percent.has_value());
  if (percent) progress_->setValue(*percent);
}

void HomePage::exportFile(const QString& command, Produce produce, Explain nothing,
                          bool showsProgress,
                          std::function<void(const std::filesystem::path&)> written) {
  statusBar()->clearMessage();
  auto made = std::make_shared<std::optional<SavedFile>>();
  auto why = std::make_shared<std::string>();
  ExportProgress progress;
  if (showsProgress) {
    setProgress(0);
    progress = [guard = QPointer<QObject>(this), shown = std::make_shared<std::atomic<int>>(0)](
                   std::size_t done, std::size_t total) {
      const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
      if (shown->exchange(percent) == percent) return;
      postToWindow(guard, [guard, percent] {
        auto* page = static_cast<HomePage*>(guard.data());
        if (page->progress_->isVisible()) page->progress_->setValue(percent);
      });
    };
  }
  runInBackground(
      this,
      [made, why, produce = std::move(produce), nothing = std::move(nothing), progress] {
        *made = produce(progress);
        if (!*made) *why = nothing();
      },
      [this, command, made, why, showsProgress,
       written = std::move(written)](std::exception_ptr error) {
        if (showsProgress) setProgress(std::nullopt);
        if (error) return failWith(command, error);
        if (!*made) return fail(command, *why);
        deliver(command, std::move(**made), written);
      });
}

void HomePage::deliver(const QString& command, SavedFile file,
                       std::function<void(const std::filesystem::path&)> written) {
  const std::optional<std::filesystem::path> path =
      dialogs_.saveFile(file.type, file.suggestedName);
  if (!path) return finish(command, {CommandOutcome::Status::cancelled, {}});
  auto bytes =
      std::make_shared<std::string>(file.bytesFor ? file.bytesFor(*path) : std::move(file.bytes));
  runInBackground(
      this, [path = *path, bytes] { writeFileAtomic(path, *bytes); },
      [this, command, path = *path, written = std::move(written)](std::exception_ptr error) {
        if (error) return failWith(command, error);
        if (written) written(path);
        finish(command, {CommandOutcome::Status::done, {}});
      });
}

void HomePage::exportPng() {
  const AppSettings settings = state_.appControllerProvider.state();
  exportFile(
      "PNG export",
      [settings](const ExportProgress&) -> std::optional<SavedFile> {
        const auto png = ExportActions::pngExport(settings);
        if (!png) return std::nullopt;
        return SavedFile{text(*png), kPngType, "code.png"};
      },
      [settings] { return nothingToRender(settings); }, false);
}

void HomePage::exportSvg() {
  const AppSettings settings = state_.appControllerProvider.state();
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

// A label printer (a CUPS queue without a driver) gets the ZPL; any other printer the labels on
// pages of their exact size.
void HomePage::printDesign() {
  statusBar()->clearMessage();
  const AppSettings settings = state_.appControllerProvider.state();
  const std::optional<std::string> printer = dialogs_.choosePrinter();
  if (!printer) return finish("Print", {CommandOutcome::Status::cancelled, {}});
  bool raw = false;
  try {
    raw = printing::findQueue(*printer).takesRaw();
  } catch (const printing::PrintError&) {
    raw = false;  // not a CUPS queue Kelm can ask: Qt prints on it
  }
  if (!raw) {
    try {
      PagePrinter::print(*printer, settings.dpi, "Kelm label", [&](const auto& page) {
        ZplExport::forEachLabel(settings, page);
      });
    } catch (...) {
      return failWith("Print", std::current_exception());
    }
    return finish("Print", {CommandOutcome::Status::done, {}});
  }
  runInBackground(
      this,
      [settings, printer = *printer] {
        const std::optional<ExportedFile> zpl = ZplExport::exportZpl(settings);
        if (!zpl) throw printing::PrintError(pdfProblem(settings));
        printing::printRaw(printer, zpl->text(), "Kelm label");
      },
      [this](std::exception_ptr error) {
        if (error) return failWith("Print", error);
        finish("Print", {CommandOutcome::Status::done, {}});
      });
}

void HomePage::copyPng() {
  statusBar()->clearMessage();
  const AppSettings settings = state_.appControllerProvider.state();
  auto png = std::make_shared<std::optional<std::vector<unsigned char>>>();
  runInBackground(
      this, [settings, png] { *png = ExportActions::pngExport(settings); },
      [this, settings, png](std::exception_ptr error) {
        if (error) return failWith("Copy", error);
        if (!*png) return fail("Copy", nothingToRender(settings));
        try {
          dialogs_.copyPng(**png);
        } catch (...) {
          return failWith("Copy", std::current_exception());
        }
        finish("Copy", {CommandOutcome::Status::done, {}});
      });
}

void HomePage::saveProject() {
  statusBar()->clearMessage();
  const AppSettings settings = state_.appControllerProvider.state();
  deliver("Save",
          SavedFile{ProjectIo::encode(settings), kProjectType, "design.kelm",
                    [settings](const std::filesystem::path& path) {
                      return ProjectIo::encodeFor(settings, path);
                    }},
          [this, settings](const std::filesystem::path& path) { markSaved(path, settings); });
}

void HomePage::openProject() {
  statusBar()->clearMessage();
  const std::optional<std::filesystem::path> path = dialogs_.openFile(kProjectType);
  if (!path) return finish("Open", {CommandOutcome::Status::cancelled, {}});
  auto opened = std::make_shared<ProjectReading>();
  runInBackground(
      this, [path = *path, opened] { *opened = ProjectIo::readFromPath(path); },
      [this, path = *path, opened](std::exception_ptr error) {
        if (error) return failWith("Open", error);
        applyOpened(path, *opened);
        finish("Open", {CommandOutcome::Status::done, {}});
      });
}

void HomePage::openProjectFile(const std::filesystem::path& path) {
  try {
    applyOpened(path, ProjectIo::readFromPath(path));
  } catch (...) {
    failWith("Open", std::current_exception());
  }
}

void HomePage::pickLogo() {
  statusBar()->clearMessage();
  const std::optional<std::filesystem::path> path = dialogs_.openFile(kImageType);
  if (!path) return finish("Pick logo", {CommandOutcome::Status::cancelled, {}});
  // Applied to the settings current when the dialog closes; the logo size is left alone.
  state_.appControllerProvider.update([&](const AppSettings& s) {
    return s.copyWith({.logoImagePath = std::optional<std::string>(path->string())});
  });
  finish("Pick logo", {CommandOutcome::Status::done, {}});
}

void HomePage::showAbout() {
  showAboutSheet(this);
  finish("About", {CommandOutcome::Status::done, {}});
}

void HomePage::saveLogText(const std::string& logText) {
  deliver("Save log", SavedFile{logText, kTextType, "serials.txt"}, {});
}

// ---- The project and the title ----

void HomePage::applyOpened(const std::filesystem::path& path, const ProjectReading& reading) {
  projectPath_ = path;
  baseline_ = reading.settings;
  state_.appControllerProvider.replace(reading.settings);
  updateTitle();
  // The file opens as far as it can be read; what was passed over is said, not hidden.
  const std::vector<std::string> warnings = reading.summary(kOpenWarningLines);
  if (warnings.empty()) return;
  QString text = "Opened " + QString::fromStdString(utf::sanitize(path.filename().string())) +
                 " with defaults where it could not be read: ";
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i > 0) text += "; ";
    text += QString::fromStdString(warnings[i]);
  }
  statusBar()->showMessage(text);
}

void HomePage::markSaved(const std::filesystem::path& path, const AppSettings& settings) {
  projectPath_ = path;
  baseline_ = settings;
  updateTitle();
}

bool HomePage::hasUnsavedChanges() const {
  return state_.appControllerProvider.state() != baseline_;
}

void HomePage::updateTitle() {
  const QString title =
      projectPath_ ? QString::fromStdString(utf::sanitize(projectPath_->string())) + "[*] — Kelm"
                   : QString("Kelm[*]");
  if (windowTitle() != title) setWindowTitle(title);
  setWindowModified(hasUnsavedChanges());
}

std::string HomePage::documentName() const {
  return projectPath_ ? projectPath_->filename().string() : "this design";
}

bool HomePage::saveBeforeClosing() {
  const AppSettings settings = state_.appControllerProvider.state();
  const std::string suggested = projectPath_ ? projectPath_->filename().string() : "design.kelm";
  const std::optional<std::filesystem::path> path = dialogs_.saveFile(kProjectType, suggested);
  if (!path) return false;
  try {
    writeFileAtomic(*path, ProjectIo::encodeFor(settings, *path));
  } catch (...) {
    failWith("Save", std::current_exception());
    return false;
  }
  markSaved(*path, settings);
  return true;
}

void HomePage::closeEvent(QCloseEvent* event) {
  if (hasUnsavedChanges()) {
    switch (dialogs_.askToSaveChanges(documentName())) {
      case UnsavedChoice::cancel:
        event->ignore();
        return;
      case UnsavedChoice::save:
        if (!saveBeforeClosing()) {
          event->ignore();
          return;
        }
        break;
      case UnsavedChoice::discard:
        break;
    }
  }
  saveWindowSettings();
  event->accept();
}

}  // namespace kelm
