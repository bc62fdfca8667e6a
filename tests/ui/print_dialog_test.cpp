// The window's Print… does what its dialog says: no printer set up is said instead of a dialog;
// "Print to File (PDF)" writes the PDF the export writes; copies and the page range reach the job
// a private CUPS scheduler passes to a listener; the job goes into the job log.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "exports/export_actions.h"
#include "exports/zpl_export.h"
#include "printing/private_cups.h"
#include "support/temp_dir.h"
#include "ui/home_page.h"
#include "ui/window_support.h"

namespace kelm {
namespace {

using Status = CommandOutcome::Status;
using testing::FakeDialogs;
using testing::runMenuItem;

class PrintDialog : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_DATA_HOME", dataFolder.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
  void edit(const AppSettings::Changes& changes) {
    state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
  }
  QString status() const { return page.statusBar()->currentMessage(); }
  nlohmann::json lastRecord() const {
    std::ifstream log(dataFolder / "kelm/jobs.jsonl");
    std::string line, last;
    while (std::getline(log, line)) last = line;
    return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
  }

  testing::TempDir dataFolder;
  AppState state;
  FakeDialogs dialogs;
  HomePage page{state, dialogs};
  testing::TempDir dir;
};

std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(PrintDialog, NoPrinterSetUpIsSaidInsteadOfADialog) {
  const CommandOutcome outcome = runMenuItem(page, "File", "Print…");
  EXPECT_EQ(outcome.status, Status::failed);
  EXPECT_TRUE(outcome.message.startsWith("Print failed: no printer is set up.")) << outcome.message.toStdString();
  EXPECT_EQ(dialogs.printDialogs, 0);
}

TEST_F(PrintDialog, PrintToFileWritesThePdfTheExportWrites) {
  dialogs.printers = true;
  for (const AppMode mode : {AppMode::twoD, AppMode::twoDSerial}) {
    SCOPED_TRACE(static_cast<int>(mode));
    edit({.mode = mode, .batchCount = 12});
    const std::filesystem::path path = dir / "printed.pdf";
    dialogs.printAnswer = PrintRequest{.pdfFile = path};
    const CommandOutcome outcome = runMenuItem(page, "File", "Print…");
    ASSERT_EQ(outcome.status, Status::done) << outcome.message.toStdString();
    EXPECT_EQ(status(), "Wrote printed.pdf.");
    const std::optional<ExportedFile> exported = ExportActions::exportPdf(
        state.appControllerProvider.state(), state.singleSizeProvider.value());
    ASSERT_TRUE(exported);
    EXPECT_EQ(fileText(path), std::string(exported->bytes.begin(), exported->bytes.end()));
    std::filesystem::remove(path);
  }
}

// Copies reach a label printer's queue (its backend sends the job again) and the page range a
// page printer's job; both jobs are recorded.
TEST_F(PrintDialog, CopiesAndRangeReachTheJob) {
  testing::PrivateCups cups;
  testing::PrinterListener printer;
  cups.addRawQueue("zebra", printer.uri());
  cups.admin("postscript", "lpadmin -p postscript -E -v " + printer.uri() +
                               " -m drv:///sample.drv/generic.ppd");
  dialogs.printers = true;
  edit({.mode = AppMode::twoDSerial, .batchCount = 3, .zplMode = ZplMode::native});
  dialogs.printAnswer = PrintRequest{.printer = "zebra", .copies = 2};
  CommandOutcome outcome = runMenuItem(page, "File", "Print…");
  ASSERT_EQ(outcome.status, Status::done) << outcome.message.toStdString() << cups.log();
  EXPECT_TRUE(status().startsWith("Sent ")) << status().toStdString();
  const std::optional<ExportedFile> zpl = ZplExport::exportZpl(state.appControllerProvider.state());
  ASSERT_TRUE(zpl);
  const std::string once(zpl->bytes.begin(), zpl->bytes.end());
  EXPECT_EQ(printer.nextJob(), once + once) << cups.log();
  nlohmann::json record = lastRecord();
  EXPECT_EQ(record["outcome"], "sent");
  EXPECT_EQ(record["copies"], 2);
  EXPECT_EQ(record["items"]["count"], 3);

  edit({.batchCount = 50});  // two sheet pages
  dialogs.printAnswer = PrintRequest{.printer = "postscript", .fromPage = 2, .toPage = 2};
  outcome = runMenuItem(page, "File", "Print…");
  ASSERT_EQ(outcome.status, Status::done) << outcome.message.toStdString() << cups.log();
  const std::string job = printer.nextJob();
  ASSERT_TRUE(job.starts_with("%!PS")) << job.substr(0, 40);
  std::size_t pages = 0;
  for (std::size_t at = job.find("\n%%Page:"); at != std::string::npos;
       at = job.find("\n%%Page:", at + 1))
    ++pages;
  EXPECT_EQ(pages, 1u);
  record = lastRecord();
  EXPECT_EQ(record["printer"], "postscript");
  EXPECT_EQ(record["outcome"], "sent");
}

// Stop ends a label run between pieces; the record says which labels the printer took whole.
TEST_F(PrintDialog, StopEndsALabelRunAndTheRecordSaysWhatPrinted) {
  testing::PrinterListener printer;
  dialogs.printers = true;
  edit({.mode = AppMode::twoDSerial, .batchCount = 5000});
  dialogs.printAnswer = PrintRequest{.printer = printer.uri()};
  QToolButton* stop = nullptr;
  for (QToolButton* button : page.findChildren<QToolButton*>())
    if (button->text() == "Stop") stop = button;
  ASSERT_NE(stop, nullptr);
  // Stop is pressed once the progress shows labels sent.
  page.show();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (status().contains(" of ") && stop->isVisible()) {
      watch.stop();
      stop->click();
    }
  });
  const CommandOutcome outcome = testing::waitForCommand(page, [&] {
    watch.start(10);
    page.menuItem("File", "Print…")->trigger();
  });
  ASSERT_EQ(outcome.status, Status::cancelled) << outcome.message.toStdString();
  EXPECT_TRUE(status().startsWith("Print stopped")) << status().toStdString();
  const std::string job = printer.nextJob();
  const nlohmann::json record = lastRecord();
  EXPECT_EQ(record["outcome"], "failed");
  EXPECT_TRUE(record["message"].get<std::string>().starts_with("stopped")) << record.dump();
  EXPECT_LT(record["items"]["count"].get<int>(), 5000);
  EXPECT_EQ(record["bytes"], job.size());
  // Every label the record counts as taken is whole in what the printer received.
  std::size_t labels = 0;
  for (std::size_t at = job.find("^XZ"); at != std::string::npos; at = job.find("^XZ", at + 1))
    ++labels;
  EXPECT_LE(record["accepted"]["count"].get<std::size_t>(), labels);
}

}  // namespace
}  // namespace kelm
