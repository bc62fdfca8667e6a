// kelm print against a private CUPS scheduler whose printers are listeners of the test: the bytes
// a label printer receives are the ZPL Kelm writes, through CUPS and straight to its raw port; an
// office queue's job has the design's page size; a printer that does not exist and a CUPS that is
// not running each get one clear message.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>

#include "printing/cups_queues.h"
#include "printing/print_error.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "printing/cups_suite.h"

namespace kelm {
namespace {

using testing::ChildOutcome;
using testing::PrinterListener;
using testing::PrivateCups;

// Fixture for the print command tests: one private scheduler per suite, with a raw label queue and
// a page queue, each feeding its own listener so a test can read back exactly the bytes a printer
// received.
class PrintCommand : public testing::CupsSuite {
 protected:
  // Runs once before the suite's tests. The listeners are made inside the callback, so a listener
  // that cannot be made becomes the setup failure that CupsSuite::SetUp reports on every test.
  static void SetUpTestSuite() {
    startCups([](PrivateCups& cups) {
      label_ = std::make_unique<PrinterListener>();
      office_ = std::make_unique<PrinterListener>();
      // "zebra" is a raw queue, so CUPS passes kelm's ZPL through unchanged to label_. "office" is
      // a page queue whose filters turn the job into pages for office_.
      cups.addRawQueue("zebra", label_->uri());
      cups.addPageQueue("office", office_->uri());
    });
  }
  // Stops the scheduler first, then drops the listeners its queues point at.
  static void TearDownTestSuite() {
    stopCups();
    label_.reset();
    office_.reset();
  }

  // What `kelm export` writes for the same arguments.
  static std::string exported(std::vector<std::string> args, const std::string& name) {
    // Runs `kelm export` with the caller's arguments plus `-o` into a fresh folder and returns the
    // file's bytes. A failed export is recorded as a non-fatal failure, and whatever the file
    // holds is still returned, or nothing if it is absent.
    const testing::TempDir dir;
    const std::string out = (dir / name).string();
    // The subcommand must come before the caller's `--set` options. The args are a copy, so the
    // caller's vector is unchanged.
    args.insert(args.begin(), "export");
    args.push_back("-o");
    args.push_back(out);
    const ChildOutcome result = kelm(args);
    EXPECT_EQ(result.status, 0) << result.err;
    std::ifstream file(out, std::ios::binary);
    // Read in binary, so the bytes compare exactly with what a listener received.
    return {std::istreambuf_iterator<char>(file), {}};
  }

  static std::unique_ptr<PrinterListener> label_;
  static std::unique_ptr<PrinterListener> office_;
};

std::unique_ptr<PrinterListener> PrintCommand::label_;
std::unique_ptr<PrinterListener> PrintCommand::office_;

TEST_F(PrintCommand, ListNamesTheQueuesAndWhatTheyTake) {
  const ChildOutcome list = kelm({"print", "--list"});
  EXPECT_EQ(list.status, 0) << list.err;
  // Each listed queue is one tab-separated line: name, kind, then device URI.
  EXPECT_NE(list.out.find("zebra\tlabel printer (raw ZPL)\t" + label_->uri()), std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("office\tpage printer\t" + office_->uri()), std::string::npos)
      << list.out;
}

TEST_F(PrintCommand, LabelQueueReceivesTheZplKelmWritesInBothModes) {
  // In each ZPL mode, the job the queue delivers must equal, byte for byte, what export writes for
  // the same settings.
  for (const std::string mode : {"graphic", "native"}) {
    SCOPED_TRACE(mode);
    const std::vector<std::string> set = {"--set", "workspace.mode=combo", "--set",
                                          "zpl.mode=" + mode};
    const std::string zpl = exported(set, "label.zpl");
    ASSERT_FALSE(zpl.empty());
    std::vector<std::string> args = {"print", "--printer", "zebra"};
    args.insert(args.end(), set.begin(), set.end());
    const ChildOutcome result = kelm(args);
    ASSERT_EQ(result.status, 0) << result.err << cups_->log();
    EXPECT_NE(result.out.find("to CUPS queue 'zebra' as job"), std::string::npos) << result.out;
    // The scheduler's log is attached so a mismatch shows what CUPS did with the job.
    EXPECT_EQ(label_->nextJob(), zpl) << cups_->log();
  }
}

TEST_F(PrintCommand, RawPortReceivesTheZplOfASerialRun) {
  const std::vector<std::string> set = {"--set", "workspace.mode=comboSerial", "--set",
                                        "serialization.count=5", "--set", "zpl.mode=native"};
  const std::string zpl = exported(set, "run.zpl");
  // Naming the listener's socket URI instead of a queue skips CUPS: kelm connects to the raw port
  // itself.
  std::vector<std::string> args = {"print", "--printer", label_->uri()};
  args.insert(args.end(), set.begin(), set.end());
  const ChildOutcome result = kelm(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(label_->nextJob(), zpl);
}

// An office printer is sent a PDF page of the label's exact size holding the PNG's dots as one
// 1-bit image at the design's resolution, which CUPS's filters print.
TEST_F(PrintCommand, OfficeQueueGetsAPageOfTheDesignsSize) {
  const ChildOutcome result =
      kelm({"print", "--printer", "office", "--set", "workspace.mode=combo"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::regex_match(result.out, std::regex("sent 1 page to CUPS queue 'office' as "
                                                      "job [0-9]+\n")))
      << result.out;
  const std::string job = office_->nextJob();
  ASSERT_TRUE(job.starts_with("%PDF")) << job.substr(0, 40) << cups_->log();
  // The page is the combined label's outer size: its dots at 300 DPI in points.
  const ChildOutcome size = kelm({"size", "--set", "workspace.mode=combo", "--json"});
  const nlohmann::json readout = nlohmann::json::parse(size.out);
  const double widthPt = readout["size"]["widthPx"].get<double>() / 300 * 72;
  const double heightPt = readout["size"]["heightPx"].get<double>() / 300 * 72;
  std::smatch box;
  // Captures the width and height of the first MediaBox of the form [0 0 w h] in the PDF.
  ASSERT_TRUE(std::regex_search(job, box,
                                std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])")))
      << "no MediaBox";
  EXPECT_NEAR(std::stod(box[1]), widthPt, 0.01);
  EXPECT_NEAR(std::stod(box[2]), heightPt, 0.01);
  // pdfimages reads the page's one image: the label's dots, its rows whole bytes wide.
  const testing::TempDir dir;
  std::ofstream(dir / "job.pdf", std::ios::binary) << job;
  const ChildOutcome images = testing::runBinary("/usr/bin/pdfimages", {"-list", (dir / "job.pdf").string()});
  const int widthPx = readout["size"]["widthPx"].get<int>();
  const int heightPx = readout["size"]["heightPx"].get<int>();
  // A 1-bit image row is padded to whole bytes, so the listed width is rounded up to a multiple of
  // 8, e.g. 301 dots is listed as 304. The remaining columns are gray, one component, one bit
  // each.
  EXPECT_TRUE(std::regex_search(
      images.out, std::regex("image\\s+" + std::to_string((widthPx + 7) / 8 * 8) + "\\s+" +
                             std::to_string(heightPx) + "\\s+gray\\s+1\\s+1")))
      << images.out;
}

// A job record for every print: what went where, from which design file, and how it ended.
TEST_F(PrintCommand, EveryPrintIsRecorded) {
  const testing::TempDir dir;
  const std::string project = (dir / "run.kelm").string();
  // `kelm project` writes the design to stdout. Saving it to a file gives the record a real design
  // path and a digest that sha256sum can confirm.
  const ChildOutcome saved = kelm({"project", "--set", "workspace.mode=comboSerial", "--set",
                                   "serialization.count=3", "--set", "zpl.mode=native"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  testing::writeText(project, saved.out);
  const ChildOutcome path = kelm({"print", "--log-path"});
  // The log path kelm reports must lie under the XDG_DATA_HOME the fixture passes it.
  EXPECT_EQ(path.out, (dataFolder_->path() / "kelm/jobs.jsonl").string() + "\n");
  const ChildOutcome result = kelm({"print", project, "--printer", "zebra"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string zpl = label_->nextJob();
  // The log is shared by the whole suite, so only its last line belongs to this print.
  const nlohmann::json record = lastRecord();
  EXPECT_EQ(record["outcome"], "sent");
  EXPECT_EQ(record["printer"], "zebra");
  EXPECT_EQ(record["deviceUri"], label_->uri());
  // The job id kelm prints on stdout must be the one it logged.
  EXPECT_TRUE(result.out.ends_with("as job " + std::to_string(record["jobId"].get<int>()) + "\n"));
  EXPECT_EQ(record["design"], project);
  const ChildOutcome sum = testing::runBinary("/usr/bin/sha256sum", {project});
  EXPECT_EQ(record["designSha256"], sum.out.substr(0, 64));
  // Three serials from a comboSerial run, counted from 00001.
  EXPECT_EQ(record["items"], nlohmann::json::parse(
                                 R"({"count":3,"firstSerial":"00001","lastSerial":"00003"})"));
  EXPECT_EQ(record["bytes"], zpl.size());
}

// A stopped queue would hold the job unprinted: refused, said, recorded, nothing sent.
TEST_F(PrintCommand, AStoppedQueueIsNotSentTheJob) {
  PrinterListener printer;
  cups_->addRawQueue("paused", printer.uri());
  // cupsdisable stops the queue while it still accepts jobs, so the refusal here is kelm's own
  // check of the queue's state.
  ASSERT_EQ(cups_->run("cupsdisable paused"), 0);
  const ChildOutcome result = kelm({"print", "--printer", "paused", "--set", "zpl.mode=native"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("kelm print: CUPS queue 'paused' is stopped")) << result.err;
  EXPECT_EQ(lastRecord()["outcome"], "refused");
  // Enabled again but rejecting, the queue is in the second state kelm refuses.
  EXPECT_EQ(cups_->run("cupsenable paused && cupsreject paused"), 0);
  const ChildOutcome rejecting = kelm({"print", "--printer", "paused", "--set", "zpl.mode=native"});
  EXPECT_EQ(rejecting.status, 1);
  EXPECT_TRUE(rejecting.err.starts_with("kelm print: CUPS queue 'paused' is not accepting jobs"))
      << rejecting.err;
  // Neither refused attempt may have delivered anything to the listener.
  EXPECT_EQ(printer.nextJob(2), "");
}

TEST_F(PrintCommand, APrinterThatDoesNotExist) {
  const ChildOutcome result = kelm({"print", "--printer", "nowhere"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelm print: no CUPS printer is named 'nowhere'; kelm print --list names "
                        "them\n");
}

TEST_F(PrintCommand, ACupsThatIsNotRunning) {
  // A socket path under the scheduler's root that nothing serves, passed to kelm as CUPS_SERVER.
  const std::string absent = (cups_->root() / "run/absent.sock").string();
  const ChildOutcome list = kelm({"print", "--list"}, absent);
  EXPECT_EQ(list.status, 1);
  EXPECT_TRUE(list.err.starts_with("kelm print: CUPS is not running at '")) << list.err;
  // The failure must be a single line of stderr.
  EXPECT_EQ(std::count(list.err.begin(), list.err.end(), '\n'), 1);
  const ChildOutcome print = kelm({"print", "--printer", "zebra"}, absent);
  EXPECT_EQ(print.status, 1);
  EXPECT_TRUE(print.err.starts_with("kelm print: CUPS is not running at '")) << print.err;
}

TEST_F(PrintCommand, ARawPortThatDoesNotAnswer) {
  // A port nothing listens on: the listener's, closed again.
  int port = 0;
  { port = PrinterListener().port(); }
  // The socket URI is used directly, so the refusal comes from kelm's own connect, with the
  // system's reason appended.
  const ChildOutcome result = kelm({"print", "--printer",
                                    "socket://127.0.0.1:" + std::to_string(port), "--set",
                                    "zpl.mode=native"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelm print: cannot connect to the printer '127.0.0.1:" +
                            std::to_string(port) + "': Connection refused\n");
}

TEST_F(PrintCommand, ZplRefusalsComeBeforeTheJob) {
  // 250 DPI matches none of the ZPL densities, so the print is refused with status 1 before a job
  // exists.
  const ChildOutcome dpi = kelm({"print", "--printer", "zebra", "--set", "print.dpi=250"});
  EXPECT_EQ(dpi.status, 1);
  EXPECT_EQ(dpi.err, "kelm print: a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, 12 "
                     "or 24 dots/mm); 250 DPI is none of them\n");
  const ChildOutcome usage = kelm({"print"});
  // `print` with no printer is a usage error, status 2, unlike the refusals' status 1.
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
}  // namespace kelm
