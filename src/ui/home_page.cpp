/*
 * Builds the main window and keeps its frame in step with the application state. The constructor
 * builds the toolbar, the three-pane splitter and the menus, then adds the progress bar, the Stop
 * button and the zoom label to the status bar. It restores the saved geometry and sidebar widths,
 * and subscribes to the controller so the title and Undo/Redo follow each change. Splitter indices
 * 0, 1 and 2 are the inputs, the centre and the log throughout; shutWidths_ remembers a sidebar's
 * width so the View toggles can reopen it at that width. Unsaved changes are the difference
 * between the controller's state and baseline_, asked about before a close or an open replaces
 * them.
 */
#include "ui/home_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "exports/zpl_export.h"
#include "models/utf.h"
#include "state/derived_values.h"
#include "ui/dialogs.h"
#include "ui/dropped_file.h"
#include "ui/inputs_panel.h"
#include "ui/preview_pane.h"
#include "ui/recent_projects.h"
#include "ui/serialization_log.h"
#include "ui/size_readout.h"
#include "ui/toolbar_icons.h"

namespace kelm {
namespace {

// QSettings keys: saveWindowSettings writes each one when a close is accepted, and
// restoreWindowSettings reads it back at start.
constexpr const char* kGeometryKey = "window/geometry";
// Room left for a window frame the system has not drawn yet, in pixels a side.
constexpr int kFrameAllowance = 16;
constexpr const char* kSplitterKey = "window/sidebars";
constexpr const char* kSidebarWidthsKey = "window/sidebarWidths";
// The file type the inputs panel's serial-list chooser hands to the open dialog.
const FileTypeGroup kSerialListType{"Serial list", {"csv", "txt"}};

// `receiver` is the connection's context, so the item stops running `run` once the receiver is
// destroyed. Shortcuts are set only when some are given, so most items keep none.
QAction* addItem(QMenu* menu, const QString& text, QObject* receiver,
                 const std::function<void()>& run, const QList<QKeySequence>& keys = {}) {
  QAction* action = menu->addAction(text);
  QObject::connect(action, &QAction::triggered, receiver, run);
  if (!keys.isEmpty()) action->setShortcuts(keys);
  return action;
}

}  // namespace

HomePage::HomePage(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      dialogs_(dialogs),
      baseline_(state.appControllerProvider.state()) {
  // Registers the outcome type with Qt's meta-type system, so commandFinished can carry it over
  // queued connections.
  qRegisterMetaType<kelm::CommandOutcome>();
  // The toolbar is part of the frame: no menu to hide it.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(true);
  // Panes come before menus, and settings are restored after both, because restoring reads
  // splitter_ and sets the View items' checks.
  buildToolbar();
  buildPanes();
  buildMenus();
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setMaximumWidth(200);
  progress_->setTextVisible(false);
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);
  stop_ = new QToolButton(this);
  stop_->setText("Stop");
  stop_->setToolTip("Stop the run after the file being written; the files completed stay");
  stop_->hide();
  connect(stop_, &QToolButton::clicked, this, [this] {
    // Stop only raises the flag the running job holds; the job ends after its current file. The
    // button is then disabled so a second press does nothing, and the new progressWhat_ shows in
    // the next progress report.
    if (stopRequested_) stopRequested_->store(true);
    stop_->setEnabled(false);
    progressWhat_ = "Stopping after the file under way";
  });
  statusBar()->addPermanentWidget(stop_);
  zoomLabel_ = new QLabel(zoom_.label(), this);
  zoomLabel_->setToolTip("Preview zoom: Fit, or a share of the printed size on this screen");
  statusBar()->addPermanentWidget(zoomLabel_);
  restoreWindowSettings();
  // The subscription lives in titleSubscription_, so the title and the Undo/Redo states track
  // every change the controller publishes.
  titleSubscription_ = state_.appControllerProvider.observe([this] {
    updateTitle();
    refreshHistoryActions();
  });
  // Typing into another field, or the same one again after leaving it, is a new step.
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                             [this] { state_.appControllerProvider.closeEditGroup(); });
  // Run once now so the title and the history items match the starting state before any change is
  // observed.
  updateTitle();
  refreshHistoryActions();
  // A serial list is read on a thread of its own; once read, every view reads the run again.
  state_.listScans.setFinished([this] {
    // The finished callback may run on the scan's thread, so republish is queued onto this
    // window's thread; with `this` as the context, the call is dropped if the window is gone by
    // then.
    QMetaObject::invokeMethod(
        this, [this] { state_.appControllerProvider.republish(); }, Qt::QueuedConnection);
  });
}

HomePage::~HomePage() {
  // Clears the scan callback so a scan finishing after the window is destroyed no longer reaches
  // it.
  state_.listScans.setFinished({});
  disconnect(focusConnection_);
}

// ---- The frame ----

void HomePage::buildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("fileMenu");
  addItem(file, "&Open…", this, [this] { openProject(); }, {QKeySequence::Open});
  recentMenu_ = file->addMenu("Open &Recent");
  recentMenu_->setObjectName("recentMenu");
  // Filled now from the stored list; every open and save rebuilds it later.
  rebuildRecentMenu();
  file->addSeparator();
  addItem(file, "&Save", this, [this] { saveProject(); }, {QKeySequence::Save});
  addItem(file, "Save &As…", this, [this] { saveProjectAs(); },
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  file->addSeparator();
  addItem(file, "Pick &Logo…", this, [this] { pickLogo(); });
  addItem(file, "Export &PNG…", this, [this] { exportPng(); });
  addItem(file, "Export S&VG…", this, [this] { exportSvg(); });
  addItem(file, "Export P&DF…", this, [this] { exportPdf(); });
  addItem(file, "Export &ZPL…", this, [this] { exportZpl(); });
  file->addSeparator();
  addItem(file, "&Print…", this, [this] { printDesign(); }, {QKeySequence::Print});
  file->addSeparator();
  // Quit goes through close(), so closeEvent's unsaved-changes question applies; the Quit role
  // lets the platform place the item in its own application menu.
  QAction* quit = addItem(file, "&Quit", this, [this] { close(); }, {QKeySequence::Quit});
  quit->setMenuRole(QAction::QuitRole);

  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->setObjectName("editMenu");
  // Undo and Redo are kept so refreshHistoryActions can enable them; Redo answers to both
  // Ctrl+Shift+Z and Ctrl+Y.
  undo_ = addItem(edit, "&Undo", this, [this] { state_.appControllerProvider.undo(); },
                  {QKeySequence::Undo});
  redo_ = addItem(edit, "&Redo", this, [this] { state_.appControllerProvider.redo(); },
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addSeparator();
  // A text field with the focus copies its own text first: it takes the shortcut.
  addItem(edit, "&Copy Image", this, [this] { copyPng(); }, {QKeySequence::Copy});

  QMenu* view = menuBar()->addMenu("&View");
  view->setObjectName("viewMenu");
  // Each toggle passes its splitter index (0 for inputs, 2 for the log). A checkable action has
  // already flipped its check when triggered fires, so isChecked is the visibility asked for.
  showInputs_ = addItem(view, "&Inputs Sidebar", this, [this] {
    showSidebar(0, showInputs_->isChecked());
  });
  showLog_ = addItem(view, "Serialization &Log", this, [this] {
    showSidebar(2, showLog_->isChecked());
  });
  for (QAction* sidebar : {showInputs_, showLog_})
    sidebar->setCheckable(true);
  view->addSeparator();
  addItem(view, "&Actual Size (100 %)", this, [this] { setZoom(PreviewZoom::percent(100)); },
          {QKeySequence(Qt::CTRL | Qt::Key_1)});
  addItem(view, "Zoom &In", this,
          [this] { setZoom(zoom_.in(preview_->shownPxPerMm() / screenScale().pxPerMm() * 100)); },
          {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  addItem(view, "Zoom &Out", this,
          [this] { setZoom(zoom_.out(preview_->shownPxPerMm() / screenScale().pxPerMm() * 100)); },
          {QKeySequence::ZoomOut});
  addItem(view, "Zoom to &Fit", this, [this] { setZoom(PreviewZoom::fit()); },
          {QKeySequence(Qt::CTRL | Qt::Key_0)});
  view->addSeparator();
  addItem(view, "&Calibrate True Size…", this, [this] { calibrateScreen(); });

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("helpMenu");
  QAction* about = addItem(help, "&About Kelm", this, [this] { showAbout(); });
  about->setMenuRole(QAction::AboutRole);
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
  // The app title is a quarter larger than the toolbar's font and held at kTitleWidth, 180 px,
  // with a 12 px left inset.
  font.setPointSizeF(font.pointSizeF() * 1.25);
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  title->setFixedWidth(kTitleWidth);
  title->setContentsMargins(12, 0, 0, 0);
  toolbar_->addWidget(title);
  auto* spacer = new QWidget(toolbar_);
  // The expanding spacer pushes every command button to the right end of the toolbar.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar_->addWidget(spacer);

  // One row per toolbar button: its label, its icon and the member it runs. The loop below makes
  // them all, and command() finds them by these labels.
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

  // The inputs panel reaches the window only through these hooks: status-bar notes, the
  // serial-list file chooser, and how the first item resolves.
  InputsPanelHooks hooks{
      .notify = [this](const QString& note) { statusBar()->showMessage(note); },
      .chooseSerialList = [this]() -> std::optional<QString> {
        // A cancelled dialog gives none; a chosen path is handed over as its native string.
        const auto path = dialogs_.openFile(kSerialListType);
        if (!path) return std::nullopt;
        return QString::fromStdString(path->string());
      },
      .firstItem =
          [this](const AppSettings& settings) {
            // Modes that are not serial resolve the first item with no batch and never read the
            // live sheet.
            static const std::optional<Batch> noBatch;
            if (!isSerial(settings.mode)) return firstItemResolution(settings, noBatch);
            const LiveSheet& sheet = state_.liveSheetProvider.value();
            // Serial modes resolve against the live sheet's batch and its refusal.
            return firstItemResolution(settings, sheet.batch, sheet.refusal);
          },
  };
  inputs_ = new InputsPanel(state_.appControllerProvider, std::move(hooks), splitter_);
  inputs_->setMinimumWidth(kInputsMinWidth);
  inputs_->setMaximumWidth(kInputsMaxWidth);

  auto* central = new QWidget(splitter_);
  central->setMinimumWidth(kCentralMinWidth);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  preview_ = new PreviewPane(state_, central);
  readout_ = new SizeReadout(state_, central);
  // The preview reports its scan line, and the readout beneath it shows it.
  preview_->setScanLineListener([this](const QString& line) { readout_->setScanLine(line); });
  column->addWidget(preview_, 1);
  column->addWidget(readout_);

  // The log gets two save callbacks, one for plain text and one for CSV, both ending in the
  // window's Save log command.
  log_ = new SerializationLog(
      state_, dialogs_, [this](const std::string& text) { saveLogText(text); }, splitter_,
      [this](const LogSource& source) { saveLogCsv(source); });

  // The adding order fixes the indices 0, 1 and 2 that setCollapsible, showSidebar and shutWidths_
  // rely on.
  splitter_->addWidget(inputs_);
  splitter_->addWidget(central);
  splitter_->addWidget(log_);
  // Dragging a sidebar under half its minimum width hides it; the centre never hides.
  splitter_->setCollapsible(0, true);
  splitter_->setCollapsible(1, false);
  splitter_->setCollapsible(2, true);
  // Only the centre stretches, so resizing the window leaves the sidebars at their widths.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setStretchFactor(2, 0);
  setCentralWidget(splitter_);
  // After a drag, the open sidebars' widths are recorded and the View checks follow.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] { refreshSidebarActions(); });
}

void HomePage::restoreWindowSettings() {
  const QSettings settings;
  // restoreGeometry fails on an empty or unreadable value, as at first start, and the window then
  // takes 1280 × 820.
  if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) resize(1280, 820);
  // A size remembered on a larger screen, or the first start's, must not run off this one.
  fitToScreen();
  // Kept so the first show knows whether to share the splitter out again at the width it is shown
  // at.
  splitterRestored_ = splitter_->restoreState(settings.value(kSplitterKey).toByteArray());
  if (!splitterRestored_) shareOutSplitter();
  const QList<QVariant> widths = settings.value(kSidebarWidthsKey).toList();
  // Only a three-entry list is used, and only positive widths replace the defaults: a stored {350,
  // 0, 0} sets the inputs to 350 and keeps the log's 280.
  if (widths.size() == 3) {
    for (int i : {0, 2})
      if (widths[i].toInt() > 0) shutWidths_[i] = widths[i].toInt();
  }
  refreshSidebarActions();
}

void HomePage::shareOutSplitter() {
  // Sizes are shared out in proportion to the splitter's width: give it the window's first, so
  // the sidebars start at their own widths and the centre takes the rest.
  splitter_->resize(width(), splitter_->height());
  // At 1280 px the inputs get 360, the log its initial width, and the centre the 920 px less the
  // log's width.
  splitter_->setSizes({kInputsInitialWidth,
                       width() - kInputsInitialWidth - SerializationLog::kInitialWidth,
                       SerializationLog::kInitialWidth});
}

// The first show shares the splitter out again at the width the window is shown at, which a
// caller (or the screen) may have changed since it was made.
void HomePage::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show shares out; later shows keep the user's sizes.
  if (shown_) return;
  shown_ = true;
  if (!splitterRestored_) {
    shareOutSplitter();
    refreshSidebarActions();
  }
}

void HomePage::fitToScreen() {
  const QScreen* shown = screen();
  // Before the window is placed, screen() can be null, and then the size and place stay as they
  // are.
  if (shown == nullptr) return;
  const QRect room = shown->availableGeometry();
  // Before the window is shown its frame is unknown: leave room for a title bar and borders.
  const QSize frame = (frameGeometry().size() - geometry().size())
                          .expandedTo(QSize(kFrameAllowance, 3 * kFrameAllowance));
  // Shrunk to the room less the frame, but never below minimumSizeHint, which wins on a screen too
  // small for it.
  const QSize fitted = size().boundedTo(room.size() - frame).expandedTo(minimumSizeHint());
  if (fitted != size()) resize(fitted);
  const QRect outer(pos(), size() + frame);
  if (!room.contains(outer)) {
    // Each edge is clamped so the framed window lies inside the room; std::max keeps it at the
    // room's left or top when it is larger than the room. A room 1920 wide with a 1000-wide window
    // at x 1500 gives clamp(1500, 0, 920), so x 920.
    move(std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
         std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
  }
}

void HomePage::saveWindowSettings() const {
  QSettings settings;
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kSplitterKey, splitter_->saveState());
  // Three entries, matching the splitter's indices, as restoreWindowSettings requires; only the
  // first and the last are read back.
  settings.setValue(kSidebarWidthsKey, QList<QVariant>{shutWidths_[0], 0, shutWidths_[2]});
}

QAction* HomePage::command(const QString& label) const {
  // The first toolbar action whose text equals the label, or null.
  for (QAction* action : toolbar_->actions())
    if (action->text() == label) return action;
  return nullptr;
}

QAction* HomePage::menuItem(const QString& menu, const QString& text) const {
  // Mnemonic ampersands are removed before comparing, so "Save As…" matches "Save &As…" and "File"
  // matches "&File".
  const auto plain = [](QString s) { return s.remove('&'); };
  for (QAction* top : menuBar()->actions()) {
    if (plain(top->text()) != menu || top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions())
      if (plain(item->text()) == text) return item;
  }
  return nullptr;
}

// ---- History, sidebars, zoom ----

void HomePage::refreshHistoryActions() {
  // Does nothing while buildMenus has not yet made the items.
  if (undo_ == nullptr) return;
  undo_->setEnabled(state_.appControllerProvider.canUndo());
  redo_->setEnabled(state_.appControllerProvider.canRedo());
}

void HomePage::refreshSidebarActions() {
  const QList<int> sizes = splitter_->sizes();
  for (int i : {0, 2})
    if (sizes[i] > 0) shutWidths_[i] = sizes[i];
  // restoreWindowSettings can get here before the View items exist; the widths are recorded even
  // then.
  if (showInputs_ == nullptr) return;
  showInputs_->setChecked(sizes[0] > 0);
  showLog_->setChecked(sizes[2] > 0);
}

void HomePage::showSidebar(int index, bool shown) {
  QList<int> sizes = splitter_->sizes();
  // Already as asked: the sizes stay, and only the checks are refreshed.
  if ((sizes[index] > 0) != shown) {
    const QWidget* bar = splitter_->widget(index);
    const int width =
        shown ? std::clamp(shutWidths_[index], bar->minimumWidth(), bar->maximumWidth()) : 0;
    // The width is taken before shutting, so reopening brings it back.
    if (!shown) shutWidths_[index] = sizes[index];
    // The centre gives the room, or takes it back.
    sizes[1] = std::max(kCentralMinWidth, sizes[1] + sizes[index] - width);
    sizes[index] = width;
    splitter_->setSizes(sizes);
  }
  refreshSidebarActions();
}

ScreenScale HomePage::screenScale() const {
  return ScreenScale::of(screen());
}

void HomePage::setZoom(const PreviewZoom& zoom) {
  zoom_ = zoom;
  const std::optional<double> percent = zoom.percentage();
  // A percentage becomes pixels per millimetre: 150 % on a 4 px/mm screen is 6 px/mm. Fit passes
  // none.
  preview_->setTrueScale(percent ? std::optional(screenScale().pxPerMm() * *percent / 100)
                                 : std::nullopt);
  zoomLabel_->setText(zoom.label());
}

void HomePage::calibrateScreen() {
  const ScreenScale scale = screenScale();
  // The bar fits the window with room to spare.
  const double shownMm =
      std::min(kCalibrationMm, std::floor(width() * 0.7 / scale.pxPerMm() / 10) * 10);
  const std::optional<double> measured = dialogs_.measureOnScreen(shownMm, scale.pxPerMm());
  if (!measured) return finish("Calibrate", {CommandOutcome::Status::cancelled, {}});
  // None means the measurement cannot set a scale for this bar, and the user is asked to measure
  // again.
  const std::optional<double> calibration = scale.recalibrated(shownMm, *measured);
  if (!calibration) {
    return fail("Calibrate", "a bar of " + std::to_string(static_cast<int>(shownMm)) +
                                 " mm cannot measure " + QString::number(*measured).toStdString() +
                                 " mm on a screen; measure it again");
  }
  // The calibration is stored for this screen; reapplying the current zoom makes a percentage zoom
  // use the new scale at once.
  ScreenScale::storeCalibration(screen(), *calibration);
  setZoom(zoom_);
  statusBar()->showMessage("True size calibrated: 100 % now shows " +
                           QString::number(screenScale().pxPerMm(), 'f', 2) +
                           " pixels a millimetre on this screen.");
  finish("Calibrate", {CommandOutcome::Status::done, {}});
}

// ---- Drag and drop ----

void HomePage::dragEnterEvent(QDragEnterEvent* event) {
  // Only a file droppedFile recognises is accepted; anything else is left unaccepted, and the
  // window takes no drop.
  if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void HomePage::dropEvent(QDropEvent* event) {
  const std::optional<DroppedFile> file = droppedFile(event->mimeData());
  if (!file) return;
  event->acceptProposedAction();
  // A project opens through the same path as Open; any other recognised file becomes the logo.
  if (file->kind == DroppedFile::Kind::project) {
    openProjectFile(file->path);
  } else {
    takeLogo(file->path, "Drop logo");
  }
}

// ---- The project and the title ----

bool HomePage::hasUnsavedChanges() const {
  // Any difference from the settings last opened or saved counts, including one undone back to
  // equal, which counts as none.
  return state_.appControllerProvider.state() != baseline_;
}

void HomePage::updateTitle() {
  // Qt shows its modified mark in place of "[*]" while the window is marked modified; the path is
  // passed through utf::sanitize before it is shown.
  const QString title =
      projectPath_ ? QString::fromStdString(utf::sanitize(projectPath_->string())) + "[*] — Kelm"
                   : QString("Kelm[*]");
  // The title is set only when it differs, so repeated state changes do not reset an unchanged
  // title.
  if (windowTitle() != title) setWindowTitle(title);
  setWindowModified(hasUnsavedChanges());
}

std::string HomePage::documentName() const {
  // The name the unsaved-changes question uses: the file's name, or "this design" before a first
  // save.
  return projectPath_ ? projectPath_->filename().string() : "this design";
}

bool HomePage::mayDiscardChanges(const std::string& before) {
  if (!hasUnsavedChanges()) return true;
  switch (dialogs_.askToSaveChanges(documentName(), before)) {
    case UnsavedChoice::cancel:
      return false;
    case UnsavedChoice::save:
      // Save may still end in false, when its dialog is cancelled or the write fails, and then
      // nothing is discarded.
      return saveBeforeLeaving();
    case UnsavedChoice::discard:
      return true;
  }
  // Reached only by a choice the switch does not list; staying is the outcome that loses nothing.
  return false;
}

void HomePage::closeEvent(QCloseEvent* event) {
  if (!mayDiscardChanges("closing")) {
    event->ignore();
    return;
  }
  // A list run being written stops after its file under way; the files completed stay whole.
  if (stopRequested_) stopRequested_->store(true);
  // Window settings are written only when the close goes ahead.
  saveWindowSettings();
  event->accept();
}

}  // namespace kelm
