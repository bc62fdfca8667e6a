// kelm print to page printers through a private CUPS scheduler: a Generic PostScript queue prints
// the sheet pages of a run (the pages rendered from the spooled PostScript are the sheet PDF's,
// and their codes scan); a driver's custom size range is checked (a label outside it refused
// with the range named); a driver without custom sizes prints the label at its size in the middle
// of its paper; page ranges and copies go with the job.
#include <gtest/gtest.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QImageReader>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

#include "printing/cups_suite.h"
#include "support/run_binary.h"
#include "support/pdf_tools.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::ChildOutcome;
using testing::PrinterListener;
using testing::PrivateCups;

class OfficePrint : public testing::CupsSuite {
 protected:
  static void SetUpTestSuite() {
    startCups([](PrivateCups& cups) {
      printer_ = std::make_unique<PrinterListener>();
      cups.admin("postscript", "lpadmin -p postscript -E -v " + printer_->uri() +
                                   " -m drv:///sample.drv/generic.ppd");
      PrivateCups::PpdShape narrow;
      narrow.minWidthPt = 72;
      narrow.maxWidthPt = 9999;
      narrow.minHeightPt = 288;
      narrow.maxHeightPt = 9999;
      cups.addDriverQueue("narrow", printer_->uri(), narrow);
      PrivateCups::PpdShape fixed;
      fixed.customSizes = false;
      cups.addDriverQueue("fixed", printer_->uri(), fixed);
    });
  }
  static void TearDownTestSuite() {
    stopCups();
    printer_.reset();
  }

  static std::unique_ptr<PrinterListener> printer_;
};

std::unique_ptr<PrinterListener> OfficePrint::printer_;

// Ghostscript's rendering of every page of `document` (PDF or PostScript) at 200 DPI, grey.
std::vector<QImage> renderedPages(const std::filesystem::path& document) {
  const std::filesystem::path prefix = document.parent_path() / (document.stem().string() + "-");
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r200 -o " +
                              testing::quoted(std::filesystem::path(prefix.string() + "%d.png")) + " " +
                              testing::quoted(document);
  if (testing::shell(command + " >/dev/null 2>&1") != 0) return {};
  std::vector<QImage> pages;
  for (int i = 1;; ++i) {
    const std::filesystem::path png = prefix.string() + std::to_string(i) + ".png";
    if (!std::filesystem::exists(png)) break;
    pages.push_back(QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_Grayscale8));
  }
  return pages;
}

// Every QR Code on the page, read as a scanner would read one code at a time: through windows
// of a fifth of the page's width, overlapping by half.
std::set<std::string> scannedTexts(const QImage& page) {
  std::set<std::string> texts;
  const int side = page.width() / 5;
  for (int top = 0; top + side / 2 < page.height(); top += side / 2) {
    for (int left = 0; left + side / 2 < page.width(); left += side / 2) {
      const QImage window = page.copy(left, top, side, side);
      const ZXing::ImageView view(window.constBits(), window.width(), window.height(),
                                  ZXing::ImageFormat::Lum, static_cast<int>(window.bytesPerLine()));
      for (const ZXing::Result& r : ZXing::ReadBarcodes(
               view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)))
        texts.insert(r.text());
    }
  }
  return texts;
}

// The share of pixels whose darkness differs between two pages of about one size, each tile of
// 64 pixels (8 mm) of the second moved by up to two pixels each way to meet the first: the
// filters may place a column a fraction of a printer dot apart, never a cell out of its grid.
double differing(const QImage& a, const QImage& b) {
  constexpr int kTile = 64;
  constexpr int kShift = 2;
  const int width = std::min(a.width(), b.width()) - kShift;
  const int height = std::min(a.height(), b.height()) - kShift;
  std::size_t total = 0;
  for (int top = kShift; top < height; top += kTile) {
    for (int left = kShift; left < width; left += kTile) {
      std::size_t least = SIZE_MAX;
      for (int dy = -kShift; dy <= kShift; ++dy) {
        for (int dx = -kShift; dx <= kShift; ++dx) {
          std::size_t differ = 0;
          for (int y = top; y < std::min(top + kTile, height); ++y) {
            const uchar* ra = a.constScanLine(y);
            const uchar* rb = b.constScanLine(y + dy);
            for (int x = left; x < std::min(left + kTile, width); ++x)
              differ += (ra[x] < 128) != (rb[x + dx] < 128);
          }
          least = std::min(least, differ);
        }
      }
      total += least;
    }
  }
  return static_cast<double>(total) / (static_cast<double>(width) * height);
}

TEST_F(OfficePrint, APostScriptQueuePrintsTheSheetPages) {
  const std::vector<std::string> run = {"--set", "workspace.mode=twoDSerial", "--set",
                                        "serialization.count=50"};
  const testing::TempDir dir;
  std::vector<std::string> exportArgs = {"export", "-o", (dir / "sheet.pdf").string()};
  exportArgs.insert(exportArgs.end(), run.begin(), run.end());
  ASSERT_EQ(kelm(exportArgs).status, 0);
  std::vector<std::string> printArgs = {"print", "--printer", "postscript"};
  printArgs.insert(printArgs.end(), run.begin(), run.end());
  const ChildOutcome result = kelm(printArgs);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string job = printer_->nextJob();
  ASSERT_TRUE(job.starts_with("%!PS")) << job.substr(0, 40) << cups_->log();
  std::ofstream(dir / "job.ps", std::ios::binary) << job;
  const std::vector<QImage> printed = renderedPages(dir / "job.ps");
  const std::vector<QImage> sheet = renderedPages(dir / "sheet.pdf");
  ASSERT_EQ(sheet.size(), 2u);
  ASSERT_EQ(printed.size(), sheet.size());
  std::set<std::string> printedTexts;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    SCOPED_TRACE(i);
    // The filters round A4 to whole points: a pixel either way.
    ASSERT_NEAR(printed[i].width(), sheet[i].width(), 2);
    ASSERT_NEAR(printed[i].height(), sheet[i].height(), 2);
    // Sub-dot rounding flips edge pixels only; a cell off its place would differ by far more,
    // as the other page does.
    EXPECT_LT(differing(printed[i], sheet[i]), 0.02);
    EXPECT_GT(differing(printed[i], sheet[1 - i]), 0.05);
    const std::set<std::string> texts = scannedTexts(printed[i]);
    EXPECT_EQ(texts, scannedTexts(sheet[i]));
    printedTexts.insert(texts.begin(), texts.end());
  }
  EXPECT_EQ(printedTexts.size(), 50u);
  EXPECT_TRUE(printedTexts.contains("https://id.gs1.org/01/80614141123458/21/00030"));
}

TEST_F(OfficePrint, ALabelOutsideTheDriversCustomRangeIsRefused) {
  // The default single code is 20.8 mm wide: narrower than the 25.4 mm the driver takes.
  const ChildOutcome result = kelm({"print", "--printer", "narrow"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(std::regex_match(
      result.err, std::regex("kelm print: the label is [0-9.]+ × [0-9.]+ mm; CUPS queue 'narrow' "
                             "takes pages of 25.4–3527.[0-9]+ × 101.6–3527.[0-9]+ mm only\n")))
      << result.err;
  EXPECT_EQ(printer_->nextJob(2), "");
  // A label inside the range prints on a page of its size.
  const ChildOutcome large =
      kelm({"print", "--printer", "narrow", "--set", "print.xDimensionMm=3"});
  ASSERT_EQ(large.status, 0) << large.err;
  EXPECT_TRUE(printer_->nextJob().starts_with("%PDF"));
}

TEST_F(OfficePrint, ALabelIsCentredAtItsSizeOnThePaperOfADriverWithoutCustomSizes) {
  const ChildOutcome result = kelm({"print", "--printer", "fixed", "--copies", "2"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string job = printer_->nextJob();
  ASSERT_TRUE(job.starts_with("%PDF")) << job.substr(0, 40) << cups_->log();
  const testing::TempDir dir;
  std::ofstream(dir / "job.pdf", std::ios::binary) << job;
  const std::vector<QImage> pages = renderedPages(dir / "job.pdf");
  // Copies are the printer's to make (the PDF passes through this driver's filter once).
  ASSERT_EQ(pages.size(), 1u);
  // A4 at 200 DPI, the code's ink in its middle.
  EXPECT_EQ(pages[0].width(), 1654);
  EXPECT_EQ(pages[0].height(), 2339);
  int left = pages[0].width(), right = 0, top = pages[0].height(), bottom = 0;
  for (int y = 0; y < pages[0].height(); ++y) {
    for (int x = 0; x < pages[0].width(); ++x) {
      if (pages[0].constScanLine(y)[x] >= 128) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(left, right);
  EXPECT_NEAR((left + right) / 2.0, pages[0].width() / 2.0, 16);
  EXPECT_NEAR((top + bottom) / 2.0, pages[0].height() / 2.0, 54);  // the caption hangs below
  EXPECT_FALSE(scannedTexts(pages[0]).empty());
}

TEST_F(OfficePrint, PageRangesAreForASheet) {
  const ChildOutcome bad = kelm({"print", "--printer", "fixed", "--pages", "3-1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--pages takes pages and page ranges from 1"), std::string::npos);
  const ChildOutcome single = kelm({"print", "--printer", "fixed", "--pages", "1"});
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ(single.err, "kelm print: page ranges choose among a serialized run's sheet pages; a "
                        "single code or label is one page\n");
  const ChildOutcome sheet = kelm({"print", "--printer", "postscript", "--pages", "2", "--set",
                                   "workspace.mode=twoDSerial", "--set",
                                   "serialization.count=50"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const testing::TempDir dir;
  std::ofstream(dir / "job.ps", std::ios::binary) << printer_->nextJob();
  const std::vector<QImage> pages = renderedPages(dir / "job.ps");
  ASSERT_EQ(pages.size(), 1u);
  const std::set<std::string> texts = scannedTexts(pages[0]);
  EXPECT_TRUE(texts.contains("https://id.gs1.org/01/80614141123458/21/00050"));
  EXPECT_FALSE(texts.contains("https://id.gs1.org/01/80614141123458/21/00001"));
}

}  // namespace
}  // namespace kelm
