// What a desktop designer is expected to do, through the window as a user drives it: Open asks
// before losing changes, undo and redo step through every edit, files dropped on the window open
// or become the logo, the View menu brings back a shut sidebar and remembers it, true-size zoom
// and its calibration, recent projects, progress while a sheet is written, sheets under a veil,
// list runs written as numbered PDFs and the reconciliation CSV saved from the log.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <sstream>

#include "state/derived_values.h"
#include "state/project_io.h"
#include "state/serial_log_csv.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"
#include "ui/dropdown.h"
#include "ui/labeled_field.h"
#include "ui/number_field.h"
#include "ui/preview_pane.h"
#include "ui/recent_projects.h"
#include "ui/serialization_log.h"
#include "ui/size_readout.h"
#include "ui/print_view.h"
#include "preview_support.h"
#include "widget_driver.h"
#include "window_support.h"

namespace kelm {
namespace {

using Status = CommandOutcome::Status;
using testing::FakeDialogs;
using testing::readText;
using testing::runCommand;
using testing::runMenuItem;
using testing::TempDir;
using testing::widgetsOf;
using testing::writeText;

class Habits : public ::testing::Test {
 protected:
  void SetUp() override {
    page.resize(1280, 800);
    page.show();
  }
  // What a test leaves in the application's settings would change the next window.
  void TearDown() override {
    page.hide();
    RecentProjects::clear();
    QSettings().remove("window");
    QSettings().remove(ScreenScale::calibrationKey(page.screen()));
  }
  void edit(const AppSettings::Changes& changes) {
    state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
  }
  const AppSettings& settings() const { return state.appControllerProvider.state(); }
  QString status() const { return page.statusBar()->currentMessage(); }
  template <class Control>
  Control* control(const QString& caption) const {
    for (LabeledField* row : widgetsOf<LabeledField>(page))
      if (row->label() == caption) return dynamic_cast<Control*>(row->child());
    ADD_FAILURE() << "no row " << caption.toStdString();
    return nullptr;
  }
  // Drops `paths` on the window as a file manager does; whether the window took them.
  bool drop(const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPoint at = page.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &dropped);
    return dropped.isAccepted();
  }
  // Waits for the command the window runs next, started by `start`.
  CommandOutcome waitFor(const std::function<void()>& start) {
    return testing::waitForCommand(page, start, 120000);
  }

  AppState state;
  FakeDialogs dialogs;
  HomePage page{state, dialogs};
  TempDir dir;
};

TEST_F(Habits, OpenAsksBeforeLosingChanges) {
  const AppSettings combo = AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = 600.0});
  const auto file = dir / "label.kelm";
  writeText(file, ProjectIo::encode(combo));

  // Nothing changed: no question.
  dialogs.answers = {file};
  EXPECT_EQ(runCommand(page, "Open").status, Status::done);
  EXPECT_EQ(dialogs.unsavedQuestions, 0);

  // Changed, and the question cancelled: the changes stay.
  edit({.dpi = 203.0});
  const AppSettings changed = settings();
  dialogs.unsavedAnswer = UnsavedChoice::cancel;
  dialogs.answers = {file};
  EXPECT_EQ(runCommand(page, "Open").status, Status::cancelled);
  EXPECT_EQ(dialogs.unsavedQuestions, 1);
  EXPECT_EQ(dialogs.unsavedBefore.back(), "opening label.kelm");
  EXPECT_EQ(settings(), changed);

  // "Save" first: written over the project's own file, then the file chosen opens.
  const auto other = dir / "other.kelm";
  writeText(other, ProjectIo::encode(AppSettings{}));
  dialogs.unsavedAnswer = UnsavedChoice::save;
  dialogs.answers = {other};
  EXPECT_EQ(runCommand(page, "Open").status, Status::done);
  EXPECT_EQ(readText(file), ProjectIo::encodeFor(changed, file));
  EXPECT_EQ(settings(), AppSettings{});
  EXPECT_EQ(page.projectPath(), other);

  // "Don't save": the changes go, the project opens. Dropping a project asks the same.
  edit({.dpi = 1200.0});
  dialogs.unsavedAnswer = UnsavedChoice::discard;
  EXPECT_EQ(waitFor([&] { ASSERT_TRUE(drop({QString::fromStdString(file.string())})); }).status,
            Status::done);
  EXPECT_EQ(dialogs.unsavedQuestions, 3);
  EXPECT_EQ(settings(), changed);
  EXPECT_FALSE(page.hasUnsavedChanges());
}

TEST_F(Habits, UndoAndRedoStepThroughEveryEditAndGiveBackTheExactSettings) {
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  std::vector<AppSettings> steps{settings()};
  // Typing "600" is one step.
  NumberField* dpi = control<NumberField>("Resolution");
  dpi->setFocus();
  dpi->selectAll();
  QTest::keyClicks(dpi, "600");
  steps.push_back(settings());
  EXPECT_EQ(settings().dpi, 600);
  ASSERT_TRUE(testing::choose(control<Dropdown>("Error correction"), "H · 30%"));
  steps.push_back(settings());
  testing::retype(control<QLineEdit>("GTIN (8/12/13/14)"), "4006381333931");
  steps.push_back(settings());
  dialogs.answers = {dir / "logo.png"};
  runCommand(page, "Pick logo");
  steps.push_back(settings());
  ASSERT_EQ(steps.size(), 5u);

  QAction* undo = page.menuItem("Edit", "Undo");
  QAction* redo = page.menuItem("Edit", "Redo");
  EXPECT_FALSE(redo->isEnabled());
  for (std::size_t i = steps.size() - 1; i > 0; --i) {
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(settings(), steps[i - 1]) << i;
  }
  EXPECT_FALSE(undo->isEnabled());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    redo->trigger();
    EXPECT_EQ(settings(), steps[i]) << i;
  }
  // Ctrl+Z in a field steps back through the window's history, not the field's own text.
  QLineEdit* gtin = control<QLineEdit>("GTIN (8/12/13/14)");
  gtin->setFocus();
  QTest::keyClick(gtin, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(settings(), steps[3]);
  QTest::keyClick(gtin, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(settings(), steps[2]);
  EXPECT_EQ(gtin->text(), "80614141123458");
  QTest::keyClick(gtin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(settings(), steps[3]);
  // Opening a project starts a history of its own.
  const auto file = dir / "x.kelm";
  writeText(file, ProjectIo::encode(AppSettings{}));
  dialogs.unsavedAnswer = UnsavedChoice::discard;
  page.openProjectFile(file);
  QTRY_COMPARE(settings(), AppSettings{});
  EXPECT_FALSE(undo->isEnabled());
}

// The window starts no user in an error: 1D gets a format GS1-128 carries, and says so.
TEST_F(Habits, ChoosingOneDSaysWhichFormatItTook) {
  Dropdown* mode = widgetsOf<Dropdown>(page).front();
  ASSERT_TRUE(testing::choose(mode, "1D — Serialized sheet"));
  EXPECT_EQ(status(), "GS1-128 cannot carry “GS1 Digital Link”; the SGTIN format is now “GS1 "
                      "element string”.");
  EXPECT_EQ(page.preview()->view(), PreviewPane::View::batch);
  EXPECT_TRUE(page.readout()->warnings().isEmpty())
      << page.readout()->warnings().join('|').toStdString();
}

TEST_F(Habits, DroppedFilesOpenOrBecomeTheLogo) {
  const auto logo = dir / "mark.png";
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(logo.string()));
  EXPECT_EQ(waitFor([&] { ASSERT_TRUE(drop({QString::fromStdString(logo.string())})); }).status,
            Status::done);
  EXPECT_EQ(settings().logoImagePath, logo.string());
  // The logo size is still 0: the status bar says how to show it.
  EXPECT_TRUE(status().contains("Logo size")) << status().toStdString();

  // Files the window cannot take are refused at the door, and change nothing.
  const AppSettings before = settings();
  EXPECT_FALSE(drop({QString::fromStdString((dir / "notes.txt").string())}));
  EXPECT_FALSE(drop({QString::fromStdString(logo.string()), QString::fromStdString(logo.string())}));
  QMimeData remote;
  remote.setUrls({QUrl("https://example.com/logo.png")});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&page, &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_EQ(settings(), before);

  // A project that cannot be read says so and changes nothing.
  dialogs.unsavedAnswer = UnsavedChoice::discard;
  const auto bad = dir / "bad.kelm";
  writeText(bad, "[1, 2]");
  const CommandOutcome opened =
      waitFor([&] { ASSERT_TRUE(drop({QString::fromStdString(bad.string())})); });
  EXPECT_EQ(opened.status, Status::failed);
  EXPECT_TRUE(status().startsWith("Open failed: not a Kelm project")) << status().toStdString();
  EXPECT_EQ(settings(), before);
}

TEST_F(Habits, TheViewMenuBringsBackAShutSidebarAndTheWindowRemembersIt) {
  QAction* inputs = page.menuItem("View", "Inputs Sidebar");
  QAction* log = page.menuItem("View", "Serialization Log");
  ASSERT_TRUE(inputs->isChecked());
  ASSERT_TRUE(log->isChecked());
  // Dragged shut, as the splitter does when the edge goes past half the minimum width.
  QList<int> sizes = page.splitter()->sizes();
  page.splitter()->setSizes({0, sizes[0] + sizes[1], sizes[2]});
  emit page.splitter()->splitterMoved(0, 1);
  EXPECT_FALSE(inputs->isChecked());
  inputs->trigger();
  EXPECT_TRUE(inputs->isChecked());
  EXPECT_EQ(page.splitter()->sizes()[0], HomePage::kInputsInitialWidth);
  log->trigger();  // shut from the menu
  EXPECT_EQ(page.splitter()->sizes()[2], 0);
  EXPECT_FALSE(log->isChecked());
  page.close();

  // The next window opens as this one was left.
  AppState other;
  HomePage next(other, dialogs);
  next.show();
  QApplication::processEvents();
  EXPECT_EQ(next.splitter()->sizes()[2], 0);
  EXPECT_FALSE(next.menuItem("View", "Serialization Log")->isChecked());
  next.menuItem("View", "Serialization Log")->trigger();
  EXPECT_GE(next.splitter()->sizes()[2], SerializationLog::kMinWidth);
  next.close();
}

TEST_F(Habits, ActualSizeShowsThePrintedSizeOnThisScreenAndCalibrationCorrectsIt) {
  const double pxPerMm = page.screenScale().pxPerMm();
  ASSERT_GT(pxPerMm, 0);
  EXPECT_FALSE(page.preview()->trueScale());
  page.menuItem("View", "Actual Size (100 %)")->trigger();
  ASSERT_TRUE(page.preview()->trueScale());
  EXPECT_DOUBLE_EQ(*page.preview()->trueScale(), pxPerMm);
  // The print is drawn at its printed width on screen; its rulers read true millimetres.
  ASSERT_TRUE(testing::settle(*page.preview()));
  const double printMm = page.preview()->printDots().width() * 25.4 / page.preview()->printDpi();
  EXPECT_NEAR(page.preview()->printView()->printRect().width(), printMm * pxPerMm, 1e-6);
  EXPECT_NEAR(page.preview()->shownPxPerMm(), pxPerMm, 1e-9);

  page.menuItem("View", "Zoom In")->trigger();
  EXPECT_EQ(page.zoom(), PreviewZoom::percent(150));
  page.menuItem("View", "Zoom Out")->trigger();
  page.menuItem("View", "Zoom Out")->trigger();
  EXPECT_EQ(page.zoom(), PreviewZoom::percent(75));
  EXPECT_NEAR(*page.preview()->trueScale(), pxPerMm * 0.75, 1e-9);
  page.menuItem("View", "Zoom to Fit")->trigger();
  EXPECT_FALSE(page.preview()->trueScale());

  // A 100 mm bar that measures 102 mm: 100 % shrinks by 100/102, and the window remembers it.
  page.menuItem("View", "Actual Size (100 %)")->trigger();
  dialogs.measuredAnswer = 102.0;
  EXPECT_EQ(runMenuItem(page, "View", "Calibrate True Size…").status, Status::done);
  ASSERT_EQ(dialogs.measured.size(), 1u);
  EXPECT_DOUBLE_EQ(dialogs.measured[0].second, pxPerMm);
  const double shownMm = dialogs.measured[0].first;
  EXPECT_NEAR(page.screenScale().pxPerMm(), pxPerMm * shownMm / (shownMm * 1.02), 1e-9);
  EXPECT_NEAR(*page.preview()->trueScale(), page.screenScale().pxPerMm(), 1e-9);
  // A measurement no screen could give is refused and changes nothing.
  const double calibrated = page.screenScale().pxPerMm();
  dialogs.measuredAnswer = shownMm * 10;
  EXPECT_EQ(runMenuItem(page, "View", "Calibrate True Size…").status, Status::failed);
  EXPECT_DOUBLE_EQ(page.screenScale().pxPerMm(), calibrated);
}

TEST_F(Habits, OpenRecentListsSavedAndOpenedProjectsNewestFirst) {
  const auto first = dir / "first.kelm";
  const auto second = dir / "second.kelm";
  dialogs.answers = {first};
  ASSERT_EQ(runCommand(page, "Save").status, Status::done);
  writeText(second, ProjectIo::encode(AppSettings{}.copyWith({.mode = AppMode::combo})));
  dialogs.answers = {second};
  ASSERT_EQ(runCommand(page, "Open").status, Status::done);
  QMenu* recent = page.findChild<QMenu*>("recentMenu");
  ASSERT_NE(recent, nullptr);
  QStringList listed;
  for (QAction* item : recent->actions())
    if (!item->data().toString().isEmpty()) listed << item->data().toString();
  EXPECT_EQ(listed, QStringList({QString::fromStdString(second.string()),
                                 QString::fromStdString(first.string())}));
  // Choosing one opens it.
  EXPECT_EQ(waitFor([&] { recent->actions()[1]->trigger(); }).status, Status::done);
  EXPECT_EQ(page.projectPath(), first);
  EXPECT_EQ(settings(), AppSettings{});
  // A project that is gone says so and leaves the list.
  std::filesystem::remove(second);
  QAction* gone = nullptr;
  for (QAction* item : recent->actions())
    if (item->data().toString() == QString::fromStdString(second.string())) gone = item;
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(waitFor([&] { gone->trigger(); }).status, Status::failed);
  EXPECT_EQ(RecentProjects::load(), QStringList({QString::fromStdString(first.string())}));
}

TEST_F(Habits, TheStatusBarShowsHowFarASheetPdfHasCome) {
  edit({.mode = AppMode::twoDSerial, .batchCount = 2000});
  QStringList messages;
  QObject::connect(page.statusBar(), &QStatusBar::messageChanged,
                   [&](const QString& message) { messages << message; });
  const auto out = dir / "batch.pdf";
  dialogs.answers = {out};
  EXPECT_EQ(runCommand(page, "PDF").status, Status::done);
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const QString& m) {
    return m.startsWith("Writing the sheet: 2000 of 2000 codes");
  })) << messages.join(" | ").toStdString();
  // Counted on the way, not only at the end.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const QString& m) {
    return m.startsWith("Writing the sheet: ") && !m.startsWith("Writing the sheet: 2000 of");
  }))
      << messages.join(" | ").toStdString();
  EXPECT_EQ(testing::pdfPageCount(out), static_cast<int>(state.batchProvider.value()->grid().pages));
}

TEST_F(Habits, SheetsOpenBelowTheToolbarUnderAVeil) {
  QRect veil, sheet;
  QTimer::singleShot(0, [&] {
    if (QWidget* open = QApplication::activeModalWidget()) {
      if (auto* cover = page.findChild<QWidget*>("sheetVeil")) veil = cover->geometry();
      sheet = open->geometry();
      open->close();
    }
  });
  EXPECT_EQ(runCommand(page, "About").status, Status::done);
  EXPECT_EQ(veil, page.rect());
  const int toolbarBottom = page.toolbar()->mapToGlobal(QPoint(0, page.toolbar()->height())).y();
  EXPECT_GE(sheet.top(), toolbarBottom);
  EXPECT_TRUE(QRect(page.mapToGlobal(QPoint(0, 0)), page.size()).contains(sheet));
  EXPECT_EQ(page.findChild<QWidget*>("sheetVeil"), nullptr);  // gone with the sheet
}

// A large list is read once, on a thread of its own: the window says so meanwhile, and edits of
// the layout neither read nor check the list again; a newer list supersedes one being read.
TEST_F(Habits, ALargeListIsReadOnceAndNotOnTheWindowsThread) {
  const auto writeList = [](const std::filesystem::path& path, const std::string& prefix) {
    std::string rows = "serial,lot\n";
    for (int i = 0; i < 50000; ++i)
      rows += prefix + std::to_string(100000 + i) + ",L" + std::string(1, 'A' + i % 26) + "\n";
    writeText(path, rows);
  };
  writeList(dir / "first.csv", "F");
  writeList(dir / "second.csv", "S");
  edit({.mode = AppMode::comboSerial, .serialSource = SerialSource::list,
        .serialListPath = (dir / "first.csv").string()});
  EXPECT_TRUE(state.liveSheetProvider.value().pending);
  EXPECT_TRUE(page.preview()->message().startsWith("Reading the serial list"));
  // Superseded before it is read.
  edit({.serialListPath = (dir / "second.csv").string()});
  ASSERT_TRUE(testing::waitForList(state));
  ASSERT_TRUE(state.batchProvider.value());
  EXPECT_EQ(state.batchProvider.value()->items.front().serial(), "S100000");
  EXPECT_EQ(state.batchProvider.value()->runItems, 50000u);
  EXPECT_EQ(page.serialLog()->countText(),
            "50000 codes from second.csv · full encoded link · first 300");
  const std::uint64_t reads = state.listScans.reads();
  for (const double x : {0.4, 0.45, 0.5}) {
    edit({.xDimensionMm = x});
    EXPECT_FALSE(state.liveSheetProvider.value().pending);
    EXPECT_TRUE(state.batchProvider.value());
  }
  EXPECT_EQ(state.listScans.reads(), reads);
  // The full log makes its rows as they are shown: the last is there at once.
  const LogEntries log = page.serialLog()->fullLog();
  ASSERT_EQ(log.size(), 50000u);
  EXPECT_EQ(log.at(49999).substr(0, 20), "(01)80614141123458(1");
  EXPECT_NE(log.at(49999).find("S149999"), std::string::npos);
}

TEST_F(Habits, AListRunIsWrittenAsNumberedPdfsOfFiveThousandCodes) {
  const auto list = dir / "serials.txt";
  std::string rows;
  for (int i = 1; i <= 5001; ++i) rows += "S" + std::to_string(100000 + i) + "\n";
  writeText(list, rows);
  edit({.mode = AppMode::twoDSerial, .serialSource = SerialSource::list,
        .serialListPath = list.string()});
  ASSERT_TRUE(testing::waitForList(state));
  // The live views make the list's first items, laid out as the whole run.
  ASSERT_EQ(state.batchProvider.value()->runItems, 5001u);
  EXPECT_EQ(state.batchProvider.value()->items.size(), kLiveListItems);
  EXPECT_EQ(page.serialLog()->fullLog().size(), 5001u);
  EXPECT_EQ(page.serialLog()->countText(), "5001 codes from serials.txt · full encoded link · first 300");
  dialogs.answers = {dir / "run.pdf"};
  EXPECT_EQ(runCommand(page, "PDF").status, Status::done);
  EXPECT_EQ(dialogs.asked.back().suggestedName, "batch.pdf");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"run-0001.pdf", "run-0002.pdf", "serials.txt"}));
  EXPECT_EQ(status(), "Wrote 5001 codes to 2 files, run-0001.pdf to run-0002.pdf.");
  EXPECT_EQ(testing::pdfPageCount(dir / "run-0002.pdf"), 1);
  EXPECT_FALSE(page.stopButton()->isVisible());

  // Stopped while the first file is made: that file is finished, the run goes no further.
  dialogs.answers = {dir / "stopped.pdf"};
  const auto stopWhileWriting =
      QObject::connect(page.statusBar(), &QStatusBar::messageChanged, [&](const QString& m) {
        if (m.contains(" of 5001 codes") && page.stopButton()->isEnabled())
          page.stopButton()->click();
      });
  const CommandOutcome stopped = waitFor([&] {
    page.command("PDF")->trigger();
    EXPECT_TRUE(page.stopButton()->isVisible());
  });
  QObject::disconnect(stopWhileWriting);
  EXPECT_EQ(stopped.status, Status::cancelled);
  EXPECT_EQ(status(), "PDF export stopped; 1 of 2 files was completed, stopped-0001.pdf.");
  EXPECT_TRUE(std::filesystem::exists(dir / "stopped-0001.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "stopped-0002.pdf"));

  // The log's CSV names the file and page of every item as the PDF command writes them.
  const auto csv = dir / "serials.csv";
  dialogs.answers = {csv};
  EXPECT_EQ(waitFor([&] {
              QTimer::singleShot(0, [&] {
                auto* sheet = dynamic_cast<SerialLogSheet*>(QApplication::activeModalWidget());
                ASSERT_NE(sheet, nullptr);
                sheet->button("Save .csv")->click();
                sheet->close();
              });
              page.serialLog()->openButton()->click();
            }).status,
            Status::done);
  const std::string log = readText(csv);
  EXPECT_NE(log.find(",S105001,"), std::string::npos);
  EXPECT_TRUE(log.ends_with(",batch-0002.pdf,1\r\n")) << log.substr(log.size() - 200);
}

TEST_F(Habits, TheLogSheetSavesTheReconciliationCsv) {
  edit({.mode = AppMode::comboSerial, .data = settings().data.copyWith({.lot = "L1"}),
        .batchCount = 30});
  const auto out = dir / "serials.csv";
  dialogs.answers = {out};
  const CommandOutcome saved = waitFor([&] {
    QTimer::singleShot(0, [&] {
      auto* sheet = dynamic_cast<SerialLogSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      ASSERT_NE(sheet->button("Save .csv"), nullptr);
      sheet->button("Save .csv")->click();
      sheet->close();
    });
    page.serialLog()->openButton()->click();
  });
  EXPECT_EQ(saved.status, Status::done);
  EXPECT_EQ(dialogs.asked.back().suggestedName, "serials.csv");
  std::ostringstream expected;
  writeSerialLogCsv(expected, settings(), state.batchProvider.value(),
                    serialLogRecords(settings(), state.batchProvider.value(), std::nullopt));
  EXPECT_EQ(readText(out), expected.str());
  EXPECT_NE(readText(out).find("L1"), std::string::npos);
}

// The window opens inside the screen's available height, its frame and status bar included, and
// no wider than the screen unless its panes' least widths need more: at the first start (which
// asks for more than a small screen has) and with a size remembered on a larger screen. The
// offscreen platform's screen is 800 × 800.
TEST(WindowGeometry, OpensWithinTheScreensAvailableArea) {
  QWidget larger;
  larger.resize(1900, 1150);
  larger.move(600, 400);
  for (const bool remembered : {false, true}) {
    SCOPED_TRACE(remembered ? "remembered 1900 × 1150" : "first start");
    QSettings().remove("window");
    if (remembered) QSettings().setValue("window/geometry", larger.saveGeometry());
    AppState state;
    FakeDialogs dialogs;
    HomePage page{state, dialogs};
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QRect room = page.screen()->availableGeometry();
    ASSERT_LT(room.height(), 820);
    const QRect frame = page.frameGeometry();
    EXPECT_GE(frame.top(), room.top());
    EXPECT_LE(frame.bottom(), room.bottom()) << frame.height() << " px tall";
    EXPECT_LE(frame.width(), std::max(room.width(), page.minimumSizeHint().width() + 8));
    EXPECT_GE(frame.left(), room.left());
    const QRect bar(page.statusBar()->mapToGlobal(QPoint(0, 0)), page.statusBar()->size());
    EXPECT_LE(bar.bottom(), room.bottom());
    page.hide();
  }
  QSettings().remove("window");
}

}  // namespace
}  // namespace kelm
