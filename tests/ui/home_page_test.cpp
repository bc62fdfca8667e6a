// The main window: its frame, and every toolbar command through the dialog interface — written,
// cancelled and failed — with what lands on disk and on the clipboard read back.
#include "ui/home_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "exports/zpl_export.h"
#include "state/project_io.h"
#include "support/temp_dir.h"
#include "exports/export_actions.h"
#include "ui/native_dialogs.h"
#include "ui/preview_pane.h"
#include "ui/size_readout.h"
#include "window_support.h"

namespace kelm {
namespace {

using Status = CommandOutcome::Status;
using testing::FakeDialogs;
using testing::readText;
using testing::runCommand;
using testing::runMenuItem;
using testing::TempDir;
using testing::writeText;

// Each test gets a fresh AppState, FakeDialogs and a HomePage built on both, plus its own
// temporary folder. The page is declared after state and dialogs because members are initialised
// in declaration order, and the page takes them at construction.
class Window : public ::testing::Test {
 protected:
  // Applies the changes to the current settings through the provider's update, the way a user edit
  // reaches the page. Tests use it to make the workspace differ from what was last saved or
  // exported.
  void edit(const AppSettings::Changes& changes) {
    state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
  }
  // Returns a reference into the provider's state, so reading it after a command shows what that
  // command stored.
  const AppSettings& settings() const { return state.appControllerProvider.state(); }
  // The status bar's current message. The tests expect it to be empty after a cancelled command
  // and to hold the outcome's message after a failure.
  QString status() const { return page.statusBar()->currentMessage(); }

  AppState state;
  FakeDialogs dialogs;
  HomePage page{state, dialogs};
  TempDir dir;
};

TEST_F(Window, ToolbarMenuAndSidebars) {
  QStringList labels;
  // Only visible actions with both text and an icon are counted, which leaves out separators and
  // any unlabelled or hidden entries.
  for (QAction* action : page.toolbar()->actions())
    if (!action->text().isEmpty() && action->isVisible() && !action->icon().isNull())
      labels << action->text();
  EXPECT_EQ(labels,
            QStringList({"Open", "Save", "Pick logo", "Copy", "PNG", "SVG", "PDF", "ZPL", "About"}));
  EXPECT_EQ(page.toolbar()->height(), 52);
  // Under default settings every labelled toolbar command starts enabled.
  for (const QString& label : labels)
    EXPECT_TRUE(page.command(label)->isEnabled());

  // File, Edit, View and Help, with the shortcuts a desktop program has.
  QStringList titles;
  for (QAction* menu : page.menuBar()->actions())
    titles << menu->text().remove('&');
  EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Help"}));
  // An empty key sequence in this table means the item must exist, but its shortcut is not
  // checked.
  const struct {
    const char* menu;
    const char* item;
    QKeySequence key;
  } items[] = {
      {"File", "Open…", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"File", "Open Recent", {}},
      {"File", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"File", "Save As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"File", "Export PDF…", {}},
      {"File", "Export ZPL…", {}},
      {"File", "Print…", QKeySequence(QKeySequence::Print)},
      {"File", "Quit", QKeySequence(QKeySequence::Quit)},
      {"Edit", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"Edit", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {"Edit", "Copy Image", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"View", "Inputs Sidebar", {}},
      {"View", "Serialization Log", {}},
      {"View", "Actual Size (100 %)", QKeySequence(Qt::CTRL | Qt::Key_1)},
      {"View", "Zoom to Fit", QKeySequence(Qt::CTRL | Qt::Key_0)},
      {"View", "Calibrate True Size…", {}},
      {"Help", "About Kelm", {}},
  };
  for (const auto& item : items) {
    QAction* action = page.menuItem(item.menu, item.item);
    // The ASSERT stops the test at the first missing item, so the shortcut check below never reads
    // through a null action.
    ASSERT_NE(action, nullptr) << item.item;
    if (!item.key.isEmpty()) {
      EXPECT_EQ(action->shortcut(), item.key) << item.item;
    }
  }

  // Shown first on a screen wide enough, the sidebars open at their own widths.
  page.resize(1280, 800);
  // The splitter sizes are read after the first show at 1280 × 800, when the sidebars take their
  // starting widths.
  page.show();
  const QList<int> sizes = page.splitter()->sizes();
  // Three panes: the two sidebars at indexes 0 and 2, and the centre at 1.
  ASSERT_EQ(sizes.size(), 3);
  EXPECT_EQ(sizes[0], 360);
  EXPECT_EQ(sizes[2], 280);
  EXPECT_EQ(page.splitter()->widget(0)->minimumWidth(), 320);
  EXPECT_EQ(page.splitter()->widget(0)->maximumWidth(), 420);
  EXPECT_EQ(page.splitter()->widget(2)->minimumWidth(), 240);
  EXPECT_EQ(page.splitter()->widget(2)->maximumWidth(), 360);
  // The centre pane keeps at least 300 px and cannot be collapsed.
  EXPECT_EQ(page.splitter()->widget(1)->minimumWidth(), 300);
  EXPECT_FALSE(page.splitter()->isCollapsible(1));
}

TEST_F(Window, PngWrittenCancelledAndFailed) {
  const auto out = dir / "code.png";
  // FakeDialogs hands out answers in order, one per file dialog, and records each request in
  // asked. A std::nullopt answer plays a cancelled dialog.
  dialogs.answers = {out};
  EXPECT_EQ(runCommand(page, "PNG").status, Status::done);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].suggestedName, "code.png");
  EXPECT_EQ(dialogs.asked[0].type.label, "PNG image");
  EXPECT_EQ(dialogs.asked[0].type.extensions, std::vector<std::string>{"png"});
  // The reference bytes come straight from the export action with the same settings, so the file
  // must match them byte for byte.
  const auto expected = *ExportActions::pngExport(settings());
  EXPECT_EQ(readText(out), std::string(expected.begin(), expected.end()));
  // Success is said, with the size the file holds.
  const QImage written(QString::fromStdString(out.string()));
  // The reported size is checked against the image read back from disk, not against fixed numbers.
  EXPECT_EQ(status(), QString("Wrote code.png (%1 × %2 px).").arg(written.width()).arg(written.height()));

  // Cancelled: nothing written, nothing said.
  std::filesystem::remove(out);
  dialogs.answers = {std::nullopt};
  EXPECT_EQ(runCommand(page, "PNG").status, Status::cancelled);
  // The file was removed just before, so its absence proves that the cancelled run wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(status().isEmpty());

  // A folder that does not exist: the write fails and the status bar says so.
  dialogs.answers = {dir / "missing" / "code.png"};
  // The missing subfolder makes the write fail. The outcome's message and the status bar must
  // carry the same text.
  const CommandOutcome failed = runCommand(page, "PNG");
  EXPECT_EQ(failed.status, Status::failed);
  EXPECT_TRUE(status().startsWith("PNG export failed: cannot write")) << status().toStdString();
  EXPECT_EQ(failed.message, status());

  // Nothing to export: no dialog, and the reason.
  dialogs.asked.clear();
  // Empty free text makes the data fail to resolve. The command then fails before any dialog opens
  // and reports resolve()'s own error text.
  edit({.data = settings().data.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  EXPECT_EQ(runCommand(page, "PNG").status, Status::failed);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(status().toStdString(), "PNG export failed: " + *settings().data.resolve().error);
}

TEST_F(Window, CopyGivesTheSameBytesAsThePngFile) {
  // In the combined workspace the PNG file and the clipboard must hold identical bytes.
  edit({.mode = AppMode::combo});
  const auto out = dir / "label.png";
  dialogs.answers = {out};
  ASSERT_EQ(runCommand(page, "PNG").status, Status::done);
  ASSERT_EQ(runCommand(page, "Copy").status, Status::done);
  // The fake keeps what Copy put on the clipboard in clipboardPng.
  ASSERT_TRUE(dialogs.clipboardPng);
  EXPECT_EQ(std::string(dialogs.clipboardPng->begin(), dialogs.clipboardPng->end()), readText(out));

  // A two-digit GTIN leaves nothing to encode, and Copy reports this with a "Copy failed: "
  // status.
  edit({.data = settings().data.copyWith({.gtin = "12"})});
  EXPECT_EQ(runCommand(page, "Copy").status, Status::failed);
  EXPECT_TRUE(status().startsWith("Copy failed: ")) << status().toStdString();
}

TEST(NativeDialogs, ClipboardCarriesThePngBytesAsImagePng) {
  // The real dialogs put data on the system clipboard, which this test reads back through
  // QGuiApplication.
  NativeDialogs dialogs;
  const std::vector<unsigned char> png = *ExportActions::pngExport(AppSettings{});
  dialogs.copyPng(png);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("image/png"));
  // The PNG is put up under the image/png MIME type and comes back from there unchanged.
  const QByteArray bytes = mime->data("image/png");
  EXPECT_EQ(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            std::string(png.begin(), png.end()));
  // Plain text, including a tab, passes through copyText as it is.
  dialogs.copyText("1\ta");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\ta");
}

TEST_F(Window, SaveWritesTheProjectAndClearsTheUnsavedMark) {
  // Changing the DPI sets both the page's unsaved flag and the window's modified mark.
  edit({.dpi = 600.0});
  EXPECT_TRUE(page.hasUnsavedChanges());
  EXPECT_TRUE(page.isWindowModified());
  const auto out = dir / "design.kelm";
  dialogs.answers = {out};
  EXPECT_EQ(runCommand(page, "Save").status, Status::done);
  EXPECT_EQ(dialogs.asked[0].suggestedName, "design.kelm");
  EXPECT_EQ(dialogs.asked[0].type.label, "Kelm Project");
  // The project filter accepts both .kelm and .json.
  EXPECT_EQ(dialogs.asked[0].type.extensions, (std::vector<std::string>{"kelm", "json"}));
  // The written file is exactly ProjectIo::encode of the current settings.
  EXPECT_EQ(readText(out), ProjectIo::encode(settings()));
  EXPECT_EQ(status(), "Saved design.kelm.");
  EXPECT_FALSE(page.hasUnsavedChanges());
  EXPECT_FALSE(page.isWindowModified());
  // After the first save, the window title names the project's file.
  EXPECT_TRUE(page.windowTitle().contains(QString::fromStdString(out.string())));

  // Saved once, "Save" writes over the project's own file without asking.
  dialogs.asked.clear();
  // The project now has a path, so Save writes over that file. The cleared asked list proves that
  // no dialog appeared.
  edit({.dpi = 203.0});
  EXPECT_EQ(runCommand(page, "Save").status, Status::done);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(readText(out), ProjectIo::encode(settings()));
  EXPECT_FALSE(page.hasUnsavedChanges());

  // "Save As…" asks, suggesting the project's own name.
  dialogs.answers = {std::nullopt};
  // Save As always asks, suggesting the current project's file name, and a cancel changes nothing.
  EXPECT_EQ(runMenuItem(page, "File", "Save As…").status, Status::cancelled);
  EXPECT_EQ(dialogs.asked.back().suggestedName, "design.kelm");
  dialogs.answers = {dir / "missing" / "x.kelm"};
  EXPECT_EQ(runMenuItem(page, "File", "Save As…").status, Status::failed);
  EXPECT_TRUE(status().startsWith("Save failed: ")) << status().toStdString();
  // A failed Save As leaves the project path at the file last saved.
  EXPECT_EQ(page.projectPath(), out);
}

TEST_F(Window, OpenReplacesTheSettingsAndTheViewsFollow) {
  // The project is written with ProjectIo::encode, so opening it must reproduce these settings
  // exactly.
  const AppSettings combo = AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = 600.0});
  const auto file = dir / "label.kelm";
  writeText(file, ProjectIo::encode(combo));
  dialogs.answers = {file};
  EXPECT_EQ(runCommand(page, "Open").status, Status::done);
  EXPECT_EQ(dialogs.asked[0].type.label, "Kelm Project");
  EXPECT_EQ(settings(), combo);
  // Opening a combined project switches the preview to its combined view and the readout to the
  // new workspace.
  EXPECT_EQ(page.preview()->view(), PreviewPane::View::combined);
  EXPECT_TRUE(page.readout()->description().startsWith("2D "));
  // A freshly opened project counts as saved, and its file becomes the project path.
  EXPECT_FALSE(page.hasUnsavedChanges());
  EXPECT_EQ(page.projectPath(), file);

  // Cancelled and unreadable: the workspace stays as it was.
  dialogs.answers = {std::nullopt};
  EXPECT_EQ(runCommand(page, "Open").status, Status::cancelled);
  const auto bad = dir / "bad.kelm";
  // Valid JSON that is an array rather than an object is rejected as not a project.
  writeText(bad, "[1, 2]");
  dialogs.answers = {bad};
  EXPECT_EQ(runCommand(page, "Open").status, Status::failed);
  EXPECT_TRUE(status().startsWith("Open failed: not a Kelm project")) << status().toStdString();
  // After the cancelled open and the rejected one, the settings are still the combo ones opened
  // first.
  EXPECT_EQ(settings(), combo);
  dialogs.answers = {dir / "none.kelm"};
  // A path that does not exist fails with a "cannot read" status.
  EXPECT_EQ(runCommand(page, "Open").status, Status::failed);
  EXPECT_TRUE(status().startsWith("Open failed: cannot read")) << status().toStdString();
}

TEST_F(Window, OpenSaysWhatFellBackAndSavesTheLogoBesideTheProject) {
  const auto file = dir / "odd.kelm";
  // This file lacks the format marker, holds a string where the DPI number belongs, carries an
  // unknown "name" member, and has a logo path relative to the project's folder.
  writeText(file,
            R"({"name": "x", "print": {"dpi": "zz"}, "logo": {"imagePath": "art/logo.png"}})");
  dialogs.answers = {file};
  EXPECT_EQ(runCommand(page, "Open").status, Status::done);
  // Every fallback is named in one status message, separated by semicolons, and the open still
  // succeeds.
  EXPECT_EQ(status().toStdString(),
            "Opened odd.kelm with defaults where it could not be read: it has no \"format\": "
            "\"Kelm Project\" marker; print.dpi holds \"zz\", not a decimal number; the default "
            "is used; \"name\" is not a member of a Kelm project and is ignored");
  // The relative logo path is the project's folder's, and is saved relative again.
  EXPECT_EQ(settings().logoImagePath, (dir / "art" / "logo.png").string());
  dialogs.answers = {dir / "saved.kelm"};
  EXPECT_EQ(runMenuItem(page, "File", "Save As…").status, Status::done);
  // Saved into the same folder, the logo path is written relative again rather than as the
  // absolute path held in the settings.
  EXPECT_NE(readText(dir / "saved.kelm").find(R"("imagePath": "art/logo.png")"), std::string::npos);
}

TEST_F(Window, PickLogoStoresThePathAndKeepsTheSize) {
  // A cancelled pick leaves the logo path unset.
  dialogs.answers = {std::nullopt};
  EXPECT_EQ(runCommand(page, "Pick logo").status, Status::cancelled);
  EXPECT_FALSE(settings().logoImagePath);
  // These are the answers for the next two picks. asked[0] was the cancelled pick, so asked[1] is
  // the first of these two.
  dialogs.answers = {dir / "a.png", dir / "b.jpg"};
  runCommand(page, "Pick logo");
  EXPECT_EQ(dialogs.asked[1].type.label, "Image");
  EXPECT_EQ(dialogs.asked[1].type.extensions, (std::vector<std::string>{"png", "jpg", "jpeg"}));
  runCommand(page, "Pick logo");
  // The second pick replaces the first, and choosing a logo leaves the logo size at 0.
  EXPECT_EQ(settings().logoImagePath, (dir / "b.jpg").string());
  EXPECT_EQ(settings().logoSideMm, 0.0);
}

TEST_F(Window, SvgAndPdfSayWhatTheyCannotExport) {
  edit({.mode = AppMode::combo});
  // SVG export refuses the combined workspace before asking for a file.
  EXPECT_EQ(runCommand(page, "SVG").status, Status::failed);
  EXPECT_EQ(status(), "SVG export failed: SVG export is for single 1D or 2D codes");
  EXPECT_TRUE(dialogs.asked.empty());

  // In combo the "PDF" command writes the label as a PNG: whatever the export action makes is
  // what lands in the file the dialog names.
  const auto out = dir / "label.png";
  dialogs.answers = {out};
  // The test accepts either outcome of the export action for this workspace and checks the command
  // against it. On success, the file must hold exactly the action's bytes under a PNG name and
  // filter.
  const auto expected = ExportActions::exportPdf(settings(), state.singleSizeProvider.value());
  const CommandOutcome pdf = runCommand(page, "PDF");
  if (expected) {
    EXPECT_EQ(pdf.status, Status::done);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].suggestedName, "label.png");
    EXPECT_EQ(dialogs.asked[0].type.label, "PNG image");
    EXPECT_EQ(readText(out), std::string(expected->text()));
  } else {
    EXPECT_EQ(pdf.status, Status::failed);
  }

  // A one-digit GTIN on a serialized sheet makes the PDF export fail with a prefixed reason.
  edit({.mode = AppMode::twoDSerial, .data = settings().data.copyWith({.gtin = "5"})});
  EXPECT_EQ(runCommand(page, "PDF").status, Status::failed);
  EXPECT_TRUE(status().startsWith("PDF export failed: ")) << status().toStdString();
}

TEST_F(Window, ZplWritesWhatTheExportActionMakes) {
  edit({.mode = AppMode::combo});
  const auto out = dir / "label.zpl";
  dialogs.answers = {out};
  // The ZPL file must equal what ZplExport::exportZpl makes for the same settings.
  const auto expected = ZplExport::exportZpl(settings());
  ASSERT_TRUE(expected);
  EXPECT_EQ(runCommand(page, "ZPL").status, Status::done);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].suggestedName, "label.zpl");
  EXPECT_EQ(dialogs.asked[0].type.label, "ZPL label");
  EXPECT_EQ(readText(out), std::string(expected->text()));

  // 250 DPI is not among the printer resolutions the message lists, so ZPL export fails with that
  // message.
  edit({.dpi = 250.0});
  EXPECT_EQ(runCommand(page, "ZPL").status, Status::failed);
  EXPECT_EQ(status(), "ZPL export failed: a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, "
                      "8, 12 or 24 dots/mm); 250 DPI is none of them");
}

TEST_F(Window, AboutOpensTheSheet) {
  QString title;
  // The zero-delay timer fires once the About sheet's modal loop is running. It records the active
  // modal widget's title and closes it, so runCommand can return.
  QTimer::singleShot(0, [&] {
    if (QWidget* sheet = QApplication::activeModalWidget()) {
      title = sheet->windowTitle();
      sheet->close();
    }
  });
  EXPECT_EQ(runCommand(page, "About").status, Status::done);
  EXPECT_EQ(title, "About Kelm");
}

TEST_F(Window, ClosingWithUnsavedChangesAsksFirst) {
  page.show();
  // With nothing changed, the close succeeds without asking.
  EXPECT_TRUE(page.close());  // nothing changed: no question
  EXPECT_EQ(dialogs.unsavedQuestions, 0);
  page.show();
  edit({.dpi = 600.0});
  dialogs.unsavedAnswer = UnsavedChoice::cancel;
  // Answering cancel to the unsaved question keeps the window open.
  EXPECT_FALSE(page.close());
  EXPECT_EQ(dialogs.unsavedQuestions, 1);
  // Save, but cancel the save dialog: the window stays open.
  dialogs.unsavedAnswer = UnsavedChoice::save;
  dialogs.answers = {std::nullopt};
  // Choosing save but cancelling its file dialog also keeps the window open.
  EXPECT_FALSE(page.close());
  const auto out = dir / "kept.kelm";
  dialogs.answers = {out};
  // With a path given, the project is written and the close goes ahead.
  EXPECT_TRUE(page.close());
  EXPECT_EQ(readText(out), ProjectIo::encode(settings()));
  page.show();
  edit({.dpi = 300.0});
  dialogs.unsavedAnswer = UnsavedChoice::discard;
  // Discard closes the window without a save dialog.
  EXPECT_TRUE(page.close());
}

}  // namespace
}  // namespace kelm
