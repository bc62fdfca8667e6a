// The main window: the "Kelm" application menu, the toolbar of eight commands, the inputs panel
// in the left sidebar, the preview over the size readout in the centre, the serialization log in
// the right sidebar, and the status bar where a command that fails says why.
//
// Every command reads the settings at the click and works on that snapshot. Rendering, file
// writing and project reading run off the window's thread, so the window never blocks; dialogs
// and the clipboard go through `Dialogs`.
#pragma once

#include <QMainWindow>
#include <QString>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "models/app_settings.h"
#include "state/app_state.h"
#include "state/project_io.h"
#include "state/reactive.h"
#include "ui/saved_file.h"

class QAction;
class QProgressBar;
class QSplitter;
class QToolBar;

namespace kelm {

class Dialogs;
class PreviewPane;
class SerializationLog;
class SizeReadout;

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

  // `state` and `dialogs` must outlive the window.
  HomePage(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);
  ~HomePage() override;

  // The toolbar's commands, by their labels: "Open", "Save", "Pick logo", "Copy", "PNG", "SVG",
  // "PDF", "About".
  QAction* command(const QString& label) const;
  QToolBar* toolbar() const { return toolbar_; }
  QSplitter* splitter() const { return splitter_; }
  PreviewPane* preview() const { return preview_; }
  SizeReadout* readout() const { return readout_; }
  SerializationLog* serialLog() const { return log_; }

  // Opens the project at `path` in place of the current workspace, as "Open" does once a file
  // is chosen; a failure is reported in the status bar and changes nothing.
  void openProjectFile(const std::filesystem::path& path);

  const std::optional<std::filesystem::path>& projectPath() const { return projectPath_; }
  bool hasUnsavedChanges() const;

 signals:
  // Emitted when a command has ended, after the window has shown its outcome.
  void commandFinished(const QString& command, const kelm::CommandOutcome& outcome);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenu();
  void buildToolbar();
  void buildPanes();
  void restoreWindowSettings();
  void saveWindowSettings() const;

  void openProject();
  void saveProject();
  void pickLogo();
  void copyPng();
  void exportPng();
  void exportSvg();
  void exportPdf();
  void exportZpl();
  void printDesign();
  void showAbout();
  void saveLogText(const std::string& text);

  using Produce = std::function<std::optional<SavedFile>(const ExportProgress&)>;
  using Explain = std::function<std::string()>;
  // Makes the file off the window's thread, asks where to save it and writes it there.
  void exportFile(const QString& command, Produce produce, Explain nothing, bool showsProgress,
                  std::function<void(const std::filesystem::path&)> written = {});
  // Asks where to save `file` and writes it off the window's thread.
  void deliver(const QString& command, SavedFile file,
               std::function<void(const std::filesystem::path&)> written);

  void finish(const QString& command, CommandOutcome outcome);
  void fail(const QString& command, const std::string& reason);
  void failWith(const QString& command, std::exception_ptr error);
  void setProgress(std::optional<int> percent);

  void applyOpened(const std::filesystem::path& path, const ProjectReading& reading);
  void markSaved(const std::filesystem::path& path, const AppSettings& settings);
  void updateTitle();
  std::string documentName() const;
  bool saveBeforeClosing();

  AppState& state_;
  Dialogs& dialogs_;
  QToolBar* toolbar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  PreviewPane* preview_ = nullptr;
  SizeReadout* readout_ = nullptr;
  SerializationLog* log_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::optional<std::filesystem::path> projectPath_;
  AppSettings baseline_;  // the settings last opened or saved
  reactive::Subscription titleSubscription_;
};

}  // namespace kelm

Q_DECLARE_METATYPE(kelm::CommandOutcome)
