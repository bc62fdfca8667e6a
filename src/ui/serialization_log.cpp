/*
 * Shows the serialization log in a narrow panel that previews the first kPreviewLength entries and
 * in a modal sheet that holds every entry. LogEntries reads entries either from a listed snapshot
 * or from a SerialRun whose items are made on demand a page at a time. LogRowsModel numbers and
 * pads those entries as the rows of a QListView. The panel rebuilds from the serial log, batch and
 * settings providers on each app controller change, and its button hands fullLog() and a LogSource
 * snapshot to showSheet.
 */
#include "ui/serialization_log.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "state/derived_values.h"
#include "ui/dialogs.h"
#include "ui/sheet_veil.h"
#include "ui/ui_helpers.h"

namespace kelm {
namespace {

// Digits of n, used as the row-number padding: 300 gives 3, and 0 gives 1.
int digits(std::size_t n) {
  return static_cast<int>(std::to_string(n).size());
}

QListView* makeList(QWidget* parent, LogRowsModel* model, double pointSize, bool elide) {
  auto* list = new QListView(parent);
  list->setModel(model);
  list->setFont(monospaceFont(pointSize));
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setWordWrap(false);
  // The serial is at a row's end and is all that changes from row to row: it stays in view.
  list->setTextElideMode(elide ? Qt::ElideMiddle : Qt::ElideNone);
  // An elided list fits each row to the width, so the panel turns the horizontal bar off; the
  // sheet's unelided list scrolls instead.
  list->setHorizontalScrollBarPolicy(elide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  return list;
}

// Entries of a list run made together: a screenful and more, for a few milliseconds.
constexpr std::size_t kPageItems = 256;
// Cache bound of 16 pages of 256 entries each; reaching it drops every cached page, not just one.
constexpr std::size_t kKeptPages = 16;

}  // namespace

struct LogEntries::Pages {
  std::map<std::size_t, std::vector<std::string>> pages;  // by first entry
};

LogEntries::LogEntries(LogSnapshot lines) : lines_(std::move(lines)) {}

// Copies of a run-backed log share this page cache through the shared_ptr, as the sheet's log_ and
// its rows model do.
LogEntries::LogEntries(std::shared_ptr<const SerialRun> run)
    : run_(std::move(run)), pages_(std::make_shared<Pages>()) {}

std::size_t LogEntries::size() const {
  if (run_) return run_->size();
  return lines_ ? lines_->size() : 0;
}

// Listed entries are indexed directly, so i must be below size(). For a run, i = 600 lies in the
// page starting at 600 - 600 % 256 = 512; the whole page is made on first access and then served
// from the cache.
std::string LogEntries::at(std::size_t i) const {
  if (!run_) return (*lines_)[i];
  const std::size_t first = i - i % kPageItems;
  auto page = pages_->pages.find(first);
  if (page == pages_->pages.end()) {
    if (pages_->pages.size() >= kKeptPages) pages_->pages.clear();
    std::vector<std::string> lines;
    try {
      const Batch part = run_->batch(first, first + kPageItems);
      lines.reserve(part.items.size());
      for (const BatchItem& item : part.items) lines.push_back(serialLogRecord(part, item).line());
    } catch (const std::exception& e) {
      // The run was laid out from every shape of its items: an item that fails now is a fault
      // shown in its row, not a crash.
      lines.assign(std::min(kPageItems, size() - first), std::string("(") + e.what() + ")");
    }
    page = pages_->pages.emplace(first, std::move(lines)).first;
  }
  const std::vector<std::string>& lines = page->second;
  return i - first < lines.size() ? lines[i - first] : std::string();
}

// A run is made in one pass with forEach, apart from the page cache; each line is the 1-based
// index, a tab and the record, and lines are joined by newlines.
std::string LogEntries::text() const {
  if (!run_) return lines_ ? serialLogText(*lines_) : std::string();
  std::string text;
  run_->forEach(0, run_->size(), [&](std::size_t index, const BatchItem& item) {
    if (index > 0) text += '\n';
    text += std::to_string(index + 1);
    text += '\t';
    text += serialLogRecord(run_->layout(), item).line();
  });
  return text;
}

// The reset brackets the swap so views drop their old rows; with 300 rows shown, width_ is 3 and
// every number is right-justified to three places.
void LogRowsModel::setLog(LogEntries log, std::size_t limit) {
  beginResetModel();
  log_ = std::move(log);
  rows_ = std::min(limit, log_.size());
  width_ = digits(rows_);
  endResetModel();
}

int LogRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_);
}

// Only display text is given, and only for rows below rows_; row 0 is shown as position 1.
QVariant LogRowsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= rows_)
    return {};
  const auto row = static_cast<std::size_t>(index.row());
  return rowText(row + 1, width_, log_.at(row));
}

QString LogRowsModel::rowText(std::size_t position, int width, const std::string& entry) {
  return QString::number(position).rightJustified(width, ' ') + ".  " + qs(entry);
}

SerializationLog::SerializationLog(AppState& state, Dialogs& dialogs, SaveLogText saveText,
                                   QWidget* parent, SaveLogCsv saveCsv)
    : QWidget(parent),
      state_(state),
      dialogs_(dialogs),
      saveText_(std::move(saveText)),
      saveCsv_(std::move(saveCsv)) {
  setMinimumWidth(kMinWidth);
  setMaximumWidth(kMaxWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(2);
  auto* title = new QLabel("Serialization Log", this);
  title->setFont(textFont(13, QFont::DemiBold));
  count_ = new QLabel(this);
  count_->setFont(textFont(10));
  count_->setWordWrap(true);
  list_ = makeList(this, &rows_, 10, true);
  open_ = new QPushButton("Open full log…", this);
  // The LogSource is snapshotted at click time, so the CSV is written from the workspace as it is
  // when the sheet opens.
  connect(open_, &QPushButton::clicked, this, [this] {
    showSheet(window(), fullLog(), dialogs_, saveText_, saveCsv_,
              LogSource{state_.appControllerProvider.snapshot(), state_.batchProvider.get(),
                        state_.combinedLabelProvider.get()});
  });
  layout->addWidget(title);
  layout->addWidget(count_);
  layout->addSpacing(8);
  layout->addWidget(list_, 1);
  layout->addWidget(open_);

  // rebuild touches count_, the rows model and open_, so it runs only once they exist; the direct
  // call fills the panel before any change arrives.
  subscription_ = state_.appControllerProvider.observe([this] { rebuild(); });
  rebuild();
}

void SerializationLog::rebuild() {
  log_ = state_.serialLogProvider.get();
  setTextColour(count_, systemColours().secondary);
  const AppSettings& settings = state_.appControllerProvider.state();
  entries_ = log_->size();
  // A list run's count takes the batch's runItems when that is larger than the live log: 300
  // listed entries with 12000 run items shows 12000.
  if (isListRun(settings)) {
    if (const std::optional<Batch>& batch = state_.batchProvider.value())
      entries_ = std::max(entries_, batch->runItems);
  }
  count_->setText(countLine(
      entries_, isListRun(settings)
                    ? QFileInfo(QString::fromStdString(settings.serialListPath)).fileName()
                    : QString()));
  rows_.setLog(log_, kPreviewLength);
  open_->setEnabled(!log_->empty());
}

QString SerializationLog::countLine(std::size_t entries, const QString& listName) {
  if (entries == 0) return "No codes in this workspace.";
  QString line = QString::number(entries) + " code" + (entries == 1 ? "" : "s");
  if (!listName.isEmpty()) line += " from " + listName;
  line += " · full encoded link";
  if (entries > kPreviewLength) line += " · first " + QString::number(kPreviewLength);
  return line;
}

QString SerializationLog::countText() const {
  return count_->text();
}

LogEntries SerializationLog::fullLog() const {
  // The listed log is used when it covers the whole count. Otherwise the live sheet's run, if
  // there is one, supplies every entry lazily. With neither, the listed log is used anyway.
  if (log_->size() >= entries_) return log_;
  if (std::shared_ptr<const SerialRun> run = state_.liveSheetProvider.value().run)
    return LogEntries(std::move(run));
  return log_;
}

void SerializationLog::showSheet(QWidget* parent, LogEntries log, Dialogs& dialogs,
                                 const SaveLogText& saveText, const SaveLogCsv& saveCsv,
                                 const LogSource& source) {
  SerialLogSheet sheet(parent, std::move(log), dialogs, saveText, saveCsv, source);
  execSheet(sheet, parent != nullptr ? parent->window() : nullptr);
}

void SerializationLog::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange) rebuild();
}

SerialLogSheet::SerialLogSheet(QWidget* parent, LogEntries log, Dialogs& dialogs,
                               SaveLogText saveText, SaveLogCsv saveCsv, LogSource source)
    : QDialog(parent), log_(log) {
  setModal(true);
  setWindowTitle("Serialization Log");
  if (parent != nullptr) {
    // Inset 140 from the window's sides and 48 from its top and bottom.
    const QRect frame = parent->window()->geometry();
    // A 1200 by 800 window gives a 920 by 704 sheet, and the sheet is never smaller than 360 by
    // 240.
    resize(std::max(360, frame.width() - 280), std::max(240, frame.height() - 96));
  }
  const std::size_t entries = log.size();
  rows_.setLog(std::move(log), entries);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(0);
  title_ = new QLabel(
      "Serialization Log — " + QString::number(entries) + " codes (full GS1 Digital Link)", this);
  title_->setFont(textFont(17, QFont::DemiBold));
  layout->addWidget(title_);
  layout->addSpacing(12);
  auto* list = makeList(this, &rows_, 13, false);
  list->setStyleSheet(
      "QListView { border: 1px solid palette(mid); border-radius: 6px; padding: 10px; }");
  layout->addWidget(list, 1);
  layout->addSpacing(14);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  auto* copy = new QPushButton("Copy all", this);
  auto* save = new QPushButton("Save .txt", this);
  auto* done = new QPushButton("Done", this);
  // Only Done is the default button, so Enter closes the sheet instead of copying or saving.
  copy->setAutoDefault(false);
  save->setAutoDefault(false);
  done->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this, &dialogs] { dialogs.copyText(text()); });
  connect(save, &QPushButton::clicked, this, [this, saveText = std::move(saveText)] {
    if (saveText) saveText(text());
  });
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(copy);
  buttons->addWidget(save);
  // The CSV button exists only when there is a save function and settings to write from.
  if (saveCsv && source.settings) {
    auto* csv = new QPushButton("Save .csv", this);
    csv->setAutoDefault(false);
    csv->setToolTip("The reconciliation log: one row an item with its serial, AI values, "
                    "payloads and page");
    connect(csv, &QPushButton::clicked, this,
            [saveCsv = std::move(saveCsv), source = std::move(source)] { saveCsv(source); });
    buttons->addWidget(csv);
  }
  buttons->addWidget(done);
  layout->addLayout(buttons);
}

// The text is built once under a wait cursor, since a run makes every item here; it is then cached
// in the mutable text_ for later clicks.
const std::string& SerialLogSheet::text() const {
  if (!text_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    text_ = log_.text();
    QApplication::restoreOverrideCursor();
  }
  return *text_;
}

QString SerialLogSheet::title() const {
  return title_->text();
}

QPushButton* SerialLogSheet::button(const QString& label) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == label) return b;
  return nullptr;
}

}  // namespace kelm
