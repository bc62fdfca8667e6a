// The serialization log: every payload the workspace encodes, one per line. The right-hand
// panel follows the log live and previews its first 300 entries; its button opens the sheet with
// every entry, which can copy them all, save them as a text file or save the reconciliation log
// (one CSV row an item).
#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "labels/serial_run.h"
#include "state/app_state.h"
#include "state/reactive.h"

class QLabel;
class QListView;
class QPushButton;

namespace kelm {

class Dialogs;

using LogSnapshot = reactive::Snapshot<std::vector<std::string>>;

// The entries of a log: listed, or of a list run made when read, a page of items at a time, so
// that a log of a million codes opens at once.
class LogEntries {
 public:
  LogEntries() = default;
  LogEntries(LogSnapshot lines);  // NOLINT: a listed log is a log
  explicit LogEntries(std::shared_ptr<const SerialRun> run);

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Entry `i`, from 0.
  std::string at(std::size_t i) const;
  // "1\t<entry>" lines joined by "\n" (serialLogText), every entry made.
  std::string text() const;

 private:
  struct Pages;
  LogSnapshot lines_;
  std::shared_ptr<const SerialRun> run_;
  std::shared_ptr<Pages> pages_;
};

// Rows "  1.  entry", the position padded with spaces to the digits of the row count.
class LogRowsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Shows the first `limit` entries of `log`.
  void setLog(LogEntries log, std::size_t limit);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // "  1.  entry" with the position padded to `width` digits.
  static QString rowText(std::size_t position, int width, const std::string& entry);

 private:
  LogEntries log_;
  std::size_t rows_ = 0;
  int width_ = 1;
};

// Saves the log text where the user chooses; the window runs it like its other commands.
using SaveLogText = std::function<void(const std::string& text)>;

// The workspace a log was made from, as it was when the sheet opened: what the reconciliation
// CSV is written from.
struct LogSource {
  reactive::Snapshot<AppSettings> settings;
  reactive::Snapshot<std::optional<Batch>> batch;
  reactive::Snapshot<std::optional<CombinedLabel>> label;
};
// Saves the reconciliation CSV of `source` where the user chooses.
using SaveLogCsv = std::function<void(const LogSource& source)>;

class SerializationLog : public QWidget {
 public:
  static constexpr std::size_t kPreviewLength = 300;
  static constexpr int kMinWidth = 240, kMaxWidth = 360, kInitialWidth = 280;

  SerializationLog(AppState& state, Dialogs& dialogs, SaveLogText saveText,
                   QWidget* parent = nullptr, SaveLogCsv saveCsv = {});

  void rebuild();

  // "24 codes · full encoded link", "1000 codes · full encoded link · first 300"; a list run
  // names its file: "12000 codes from run.csv · …".
  static QString countLine(std::size_t entries, const QString& listName = {});

  QString countText() const;
  // Every entry of the log: a list run's live log holds its first items, so the rest are made
  // as they are read.
  LogEntries fullLog() const;
  const LogRowsModel& rows() const { return rows_; }
  QPushButton* openButton() const { return open_; }

  // The sheet with every entry of `log`; modal over `parent`, returns when it closes.
  static void showSheet(QWidget* parent, LogEntries log, Dialogs& dialogs,
                        const SaveLogText& saveText, const SaveLogCsv& saveCsv = {},
                        const LogSource& source = {});

 protected:
  void changeEvent(QEvent* event) override;

 private:
  AppState& state_;
  Dialogs& dialogs_;
  SaveLogText saveText_;
  SaveLogCsv saveCsv_;
  reactive::Subscription subscription_;
  QLabel* count_;
  QListView* list_;
  QPushButton* open_;
  LogRowsModel rows_;
  LogSnapshot log_;
  std::size_t entries_ = 0;  // in the whole log
};

// The full log sheet: the title, every row, and "Copy all", "Save .txt", "Save .csv" (when the
// window can save it) and "Done".
class SerialLogSheet : public QDialog {
 public:
  SerialLogSheet(QWidget* parent, LogEntries log, Dialogs& dialogs, SaveLogText saveText,
                 SaveLogCsv saveCsv = {}, LogSource source = {});

  QString title() const;
  // Every entry as text, made when first asked for (Copy all, Save .txt).
  const std::string& text() const;
  const LogRowsModel& rows() const { return rows_; }
  QPushButton* button(const QString& label) const;

 private:
  LogEntries log_;
  mutable std::optional<std::string> text_;
  LogRowsModel rows_;
  QLabel* title_;
};

}  // namespace kelm
