// The main window: the File, Edit, View and Help menus, the toolbar of eight commands, the inputs
// panel in the left sidebar, the preview over the size readout in the centre, the serialization
// log in the right sidebar, and the status bar where a command that fails says why and a sheet
// being written shows how far it has come.
//
// Every command reads the settings at the click and works on that snapshot. Rendering, file
// writing and project reading run off the window's thread, so the window never blocks; dialogs
// and the clipboard go through `Dialogs`. Every settings change is a step of the undo history.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/app_settings.h"
#include "state/app_state.h"
#include "state/project_io.h"
#include "state/reactive.h"
#include "ui/preview_zoom.h"
#include "ui/saved_file.h"
#include "ui/screen_scale.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QToolButton;

namespace kelm {

class Dialogs;
struct PrintRequest;
class PreviewPane;
class SerializationLog;
class SizeReadout;
struct LogSource;

// How a command ended. A cancel is silent; a failure says why in the status bar.
struct CommandOutcome {
  enum class Status { done, cancelled, failed };
  Status status = Status::done;
  QString message;  // the status bar's text for a failure
};

class HomePage : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kToolbarHeight = 52;
  static constexpr int kTitleWidth = 180;
  static constexpr int kInputsMinWidth = 320, kInputsMaxWidth = 420, kInputsInitialWidth = 360;
  static constexpr int kCentralMinWidth = 300;
  // The length of the calibration bar, shortened to fit narrow screens.
  static constexpr double kCalibrationMm = 100;

  // `state` and `dialogs` must outlive the window.
  HomePage(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);
  ~HomePage() override;

  // The toolbar's commands, by their labels: "Open", "Save", "Pick logo", "Copy", "PNG", "SVG",
  // "PDF", "About".
  QAction* command(const QString& label) const;
  // A menu item by its menu's title and its own text ("File", "Save As…").
  QAction* menuItem(const QString& menu, const QString& text) const;
  QToolBar* toolbar() const { return toolbar_; }
  // The status bar's button that stops a list run being written.
  QToolButton* stopButton() const { return stop_; }
  QSplitter* splitter() const { return splitter_; }
  PreviewPane* preview() const { return preview_; }
  SizeReadout* readout() const { return readout_; }
  SerializationLog* serialLog() const { return log_; }
  QWidget* inputs() const { return inputs_; }

  // Opens the project at `path` in place of the current workspace, as "Open" does once a file
  // is chosen: unsaved changes are asked about first; a failure is reported in the status bar
  // and changes nothing.
  void openProjectFile(const std::filesystem::path& path);

  const std::optional<std::filesystem::path>& projectPath() const { return projectPath_; }
  bool hasUnsavedChanges() const;

  const PreviewZoom& zoom() const { return zoom_; }
  void setZoom(const PreviewZoom& zoom);
  // The screen's true-size scale the preview uses at 100 %.
  ScreenScale screenScale() const;

 signals:
  // Emitted when a command has ended, after the window has shown its outcome.
  void commandFinished(const QString& command, const kelm::CommandOutcome& outcome);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildPanes();
  void restoreWindowSettings();
  // Shrinks and moves the window into its screen's available area, frame included.
  void fitToScreen();
  // Gives the sidebars their own widths and the centre the rest of the window's width.
  void shareOutSplitter();
  bool splitterRestored_ = false;
  bool shown_ = false;
  void saveWindowSettings() const;
  void refreshHistoryActions();
  void refreshSidebarActions();
  void showSidebar(int index, bool shown);
  void rebuildRecentMenu();
  void calibrateScreen();

  void openProject();
  void openRecent(const QString& path);
  void saveProject();
  void saveProjectAs();
  void pickLogo();
  void copyPng();
  void exportPng();
  void exportSvg();
  void exportPdf();
  void exportListRunPdf();
  void exportZpl();
  void printDesign();
  void printToPdf(const PrintRequest& request);
  void showAbout();
  void saveLogText(const std::string& text);
  void saveLogCsv(const LogSource& source);

  using Produce = std::function<std::optional<SavedFile>(const ExportProgress&)>;
  using Explain = std::function<std::string()>;
  // Makes the file off the window's thread, asks where to save it and writes it there.
  void exportFile(const QString& command, Produce produce, Explain nothing, bool showsProgress,
                  std::function<void(const std::filesystem::path&)> written = {});
  // Asks where to save `file` and writes it off the window's thread.
  void deliver(const QString& command, SavedFile file,
               std::function<void(const std::filesystem::path&)> written);
  // Writes the project to `path` off the window's thread.
  void writeProject(const QString& command, const std::filesystem::path& path,
                    const AppSettings& settings);

  void finish(const QString& command, CommandOutcome outcome);
  void fail(const QString& command, const std::string& reason);
  void failWith(const QString& command, std::exception_ptr error);
  // The status bar's progress of a sheet: none hides it.
  void startProgress(const QString& what);
  void showProgress(std::size_t done, std::size_t total);
  void endProgress();
  ExportProgress progressReporter();
  // A job the Stop button can end: progress shown, Stop offered; the flag the job reads.
  std::shared_ptr<std::atomic<bool>> startStoppable(const QString& what);
  void endStoppable();

  // Asks about unsaved changes before `before` ("closing") would lose them; false to stay.
  bool mayDiscardChanges(const std::string& before);
  // Reads the project at `path` off the window's thread and opens it, as the command `command`.
  void readAndOpen(const QString& command, const std::filesystem::path& path);
  void applyOpened(const std::filesystem::path& path, const ProjectReading& reading);
  void markSaved(const std::filesystem::path& path, const AppSettings& settings);
  void updateTitle();
  std::string documentName() const;
  bool saveBeforeLeaving();
  void takeLogo(const std::filesystem::path& path, const QString& command);

  AppState& state_;
  Dialogs& dialogs_;
  QToolBar* toolbar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* inputs_ = nullptr;
  PreviewPane* preview_ = nullptr;
  SizeReadout* readout_ = nullptr;
  SerializationLog* log_ = nullptr;
  QProgressBar* progress_ = nullptr;
  // Stops a list run after the file under way; shown while one is written.
  QToolButton* stop_ = nullptr;
  std::shared_ptr<std::atomic<bool>> stopRequested_;
  QLabel* zoomLabel_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* showInputs_ = nullptr;
  QAction* showLog_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QString progressWhat_;
  QElapsedTimer progressClock_;
  PreviewZoom zoom_ = PreviewZoom::fit();
  std::optional<std::filesystem::path> projectPath_;
  AppSettings baseline_;  // the settings last opened or saved
  reactive::Subscription titleSubscription_;
  // Let go first when the window is destroyed: its widgets give up the focus while the base class
  // tears them down, after this class's members are gone.
  QMetaObject::Connection focusConnection_;
  // The width each sidebar had before it was shut, to open it again at that width.
  int shutWidths_[3] = {kInputsInitialWidth, 0, 280};
};

}  // namespace kelm

Q_DECLARE_METATYPE(kelm::CommandOutcome)
