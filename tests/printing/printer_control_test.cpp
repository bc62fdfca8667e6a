// kelm print's control of the printer, against a private CUPS scheduler whose printers are
// listeners of the test: copies and quantity reach the ZPL, a label printer's settings are written
// as its commands, a queue at another resolution and a queue of another printer language are
// refused by name before anything is sent.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "printing/cups_suite.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::ChildOutcome;
using testing::PrinterListener;
using testing::PrivateCups;

class PrinterControl : public testing::CupsSuite {
 protected:
  static void SetUpTestSuite() {
    startCups([](PrivateCups& cups) {
      label_ = std::make_unique<PrinterListener>();
      cups.addRawQueue("zebra", label_->uri());
      PrivateCups::PpdShape zpl;
      zpl.model = "Kelm Test ZPL Label Printer";
      zpl.dpi = 203;
      cups.addDriverQueue("zebra203", label_->uri(), zpl);
      cups.addDescribedRawQueue("eltron", label_->uri(), "Zebra LP2844 (EPL2)");
    });
  }
  static void TearDownTestSuite() {
    stopCups();
    label_.reset();
  }

  static std::string exported(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", "--format", "zpl", "-o", "-"});
    const ChildOutcome result = kelm(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  }
  static std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  static std::unique_ptr<PrinterListener> label_;
};

std::unique_ptr<PrinterListener> PrinterControl::label_;

const std::vector<std::string> kRun = {"--set", "workspace.mode=twoDSerial", "--set",
                                       "serialization.count=3", "--set", "zpl.mode=native"};

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Copies repeat the whole job, through a queue (its backend sends the spooled job again) and to a
// raw port (sent again); quantity is ^PQ in every label that prints, never in the stored format.
TEST_F(PrinterControl, CopiesAndQuantityReachTheZpl) {
  const std::string once = exported(plus(kRun, {"--set", "printer.quantity=3"}));
  ASSERT_EQ(occurrences(once, "^PQ3^XZ"), 3u) << once;
  EXPECT_EQ(occurrences(once, "^XZ"), 4u);  // the stored format prints nothing
  for (const std::string printer : {std::string("zebra"), label_->uri()}) {
    SCOPED_TRACE(printer);
    const ChildOutcome result =
        kelm(plus({"print", "--printer", printer, "--copies", "2", "--quantity", "3"}, kRun));
    ASSERT_EQ(result.status, 0) << result.err << cups_->log();
    EXPECT_EQ(label_->nextJob(), once + once) << cups_->log();
    const nlohmann::json record = lastRecord();
    EXPECT_EQ(record["copies"], 2);
    EXPECT_EQ(record["title"], "Kelm label");
  }
}

// Darkness, speed, media type and tracking are set once, ahead of the first label's fields, as
// the same settings in the project write them to a ZPL file.
TEST_F(PrinterControl, LabelPrinterSettingsAreWrittenAsTheirCommands) {
  const ChildOutcome result =
      kelm(plus({"print", "--printer", "zebra", "--darkness", "-4", "--speed", "6",
                 "--media-type", "directThermal", "--media-tracking", "mark", "--title", "Lot 7"},
                kRun));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string job = label_->nextJob();
  EXPECT_TRUE(job.starts_with("^XA^MD-4^PR6^MTD^MNM^DF")) << job.substr(0, 60);
  EXPECT_EQ(occurrences(job, "^MD"), 1u);
  EXPECT_EQ(job, exported(plus(kRun, {"--set", "printer.darkness=-4", "--set", "printer.speed=6",
                                      "--set", "printer.mediaType=directThermal", "--set",
                                      "printer.mediaTracking=mark"})));
  EXPECT_EQ(lastRecord()["title"], "Lot 7");
  const ChildOutcome wrong = kelm({"print", "--printer", "zebra", "--darkness", "31"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.err, "kelm print: printer.darkness is 31; ZPL's ^MD adjusts the printer's "
                       "darkness by -30 to 30 (0 leaves it)\n");
  const ChildOutcome copies = kelm({"print", "--printer", "zebra", "--copies", "0"});
  EXPECT_EQ(copies.status, 1);
  EXPECT_EQ(copies.err, "kelm print: printer.copies is 0; a job prints 1 to 9999 copies\n");
  EXPECT_EQ(label_->nextJob(2), "");
}

// A queue whose driver states 203 DPI prints a design at 8 dots a millimetre and refuses one at
// 300 DPI, naming both, unless forced.
TEST_F(PrinterControl, ADesignAtAnotherResolutionIsRefused) {
  const ChildOutcome refused = kelm({"print", "--printer", "zebra203", "--set", "zpl.mode=native"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kelm print: the design is at 300 DPI; CUPS queue 'zebra203' prints at "
                         "203 DPI, so its dots would not be the design's; --force prints it "
                         "anyway\n");
  EXPECT_EQ(lastRecord()["outcome"], "refused");
  EXPECT_EQ(label_->nextJob(2), "");
  const std::vector<std::string> at203 = {"--set", "zpl.mode=native", "--set", "print.dpi=203.2"};
  const ChildOutcome matching = kelm(plus({"print", "--printer", "zebra203"}, at203));
  ASSERT_EQ(matching.status, 0) << matching.err << cups_->log();
  EXPECT_EQ(label_->nextJob(), exported(at203));
  const ChildOutcome forced =
      kelm({"print", "--printer", "zebra203", "--set", "zpl.mode=native", "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(label_->nextJob(), exported({"--set", "zpl.mode=native"}));
}

TEST_F(PrinterControl, AQueueOfAnotherPrinterLanguageIsRefusedByName) {
  const ChildOutcome result = kelm({"print", "--printer", "eltron", "--set", "zpl.mode=native"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelm print: CUPS queue 'eltron' is 'Zebra LP2844 (EPL2)', a printer of "
                        "EPL, not of the ZPL Kelm sends; name a ZPL printer's queue\n");
  EXPECT_EQ(lastRecord()["outcome"], "refused");
  EXPECT_EQ(label_->nextJob(2), "");
}

}  // namespace
}  // namespace kelm
