// The batch sheet read back: page sizes, page count and rulers on every page of a 5,000-item
// sheet, cells scanning where the grid puts them (the last page included), bold running numbers,
// and no cell outside the content box.
#include "formats/pdf/batch_pdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "formats/pdf/pdf_error.h"
#include "sizing/dpi.h"
#include "support/pdf_pages.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
using testing::pdfPageCount;
using testing::pdfPageSizes;
using testing::quoted;
using testing::shell;
using testing::TempDir;
using testing::writeText;

constexpr double kPt = 72 / 25.4;
// A 5 pt text line at 1.4 line spacing.
constexpr double kTextLineMm = 7 / kPt;

const AppSettings kComboSerial = AppSettings{}.copyWith({.mode = AppMode::comboSerial});
const AppSettings kTwoDSerial = AppSettings{}.copyWith({.mode = AppMode::twoDSerial});

std::filesystem::path writeSheet(const TempDir& dir, const Batch& batch,
                                 const std::optional<std::string>& logo = std::nullopt,
                                 const std::string& name = "batch.pdf") {
  const auto bytes = BatchPdf::build(batch, logo);
  writeText(dir / name, std::string(bytes.begin(), bytes.end()));
  return dir / name;
}

// Images listed per page by pdfimages.
std::map<int, int> imagesPerPage(const std::filesystem::path& pdf) {
  std::istringstream lines(commandOutput("pdfimages -list " + quoted(pdf) + " | tail -n +3"));
  std::map<int, int> counts;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int page = 0;
    if (fields >> page) ++counts[page];
  }
  return counts;
}

TEST(BatchPdf, PagesAreA4OrLetterWithRulersOfThePageFormat) {
  TempDir dir;
  for (const PageFormat format : {PageFormat::a4, PageFormat::letter}) {
    const auto batch = buildBatchFor(kTwoDSerial.copyWith({.pageFormat = format}));
    const auto pdf = writeSheet(dir, *batch);
    EXPECT_EQ(shell("qpdf --check " + quoted(pdf) + " >/dev/null"), 0);
    const auto pages = pdfPageSizes(pdf);
    ASSERT_FALSE(pages.empty());
    for (const auto& page : pages) {
      EXPECT_NEAR(page.widthPt, format == PageFormat::a4 ? 595.276 : 612, 0.01);
      EXPECT_NEAR(page.heightPt, format == PageFormat::a4 ? 841.89 : 792, 0.01);
    }
    // The horizontal ruler is drawn as long as the content box is wide (178 or 183.9 mm), as
    // vectors: rendered at 600 DPI, its millimetre ticks, which hang from its top edge 21 mm above
    // the page's bottom, fall on every millimetre from the box's left edge at 8 mm.
    const QImage page = test::rasterisedPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    const double pageHeightMm = format == PageFormat::a4 ? 297 : 279.4;
    const double lengthMm = format == PageFormat::a4 ? 178 : 183.9;
    const std::vector<double> ticks =
        test::darkRunCentresMm(page, pageHeightMm - 21 + 0.6, 7.5, 8 + lengthMm + 0.5);
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(std::floor(lengthMm)) + 1);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], 8.0 + static_cast<double>(i), 0.05) << "tick " << i;
    }
  }
}

TEST(BatchPdf, FiveThousandItemsFillTheGridsPagesAndScanOnTheFirstAndLastPage) {
  const auto batch = buildBatchFor(kComboSerial.copyWith({.batchCount = 5000}));
  ASSERT_TRUE(batch);
  TempDir dir;
  const auto pdf = writeSheet(dir, *batch);
  EXPECT_EQ(shell("qpdf --check " + quoted(pdf) + " >/dev/null"), 0);

  // The grid from the page geometry: 8 mm margins at the top and left, 24 mm at the right and
  // bottom, 2 mm around each cell, 2 mm from each symbol to its one-line text, 4 mm before the
  // 1D symbol.
  const SizeResult& twoD = *batch->twoDSize;
  const SizeResult& oneD = *batch->oneDSize;
  const double cellWidth = std::max(twoD.physical.widthMm, oneD.physical.widthMm);
  const double cellHeight = 2 + twoD.physical.heightMm + 2 + kTextLineMm + 4 +
                            oneD.physical.heightMm + 2 + kTextLineMm + 2;
  const int columns = static_cast<int>(std::floor((210 - 32) / (cellWidth + 4)));
  const int rows = static_cast<int>(std::floor((297 - 32) / cellHeight));
  const int perPage = columns * rows;
  const int pages = (5000 + perPage - 1) / perPage;
  ASSERT_EQ(pdfPageCount(pdf), pages);
  // … which is also the page count the size readout states for the sheet, and every page says
  // which it is.
  EXPECT_EQ(batch->grid().pages, pages);
  for (const int page : {1, pages}) {
    const std::string number = std::to_string(page);
    EXPECT_NE(commandOutput("pdftotext -f " + number + " -l " + number + " " + quoted(pdf) + " -")
                  .find("Page " + number + " of " + std::to_string(pages)),
              std::string::npos);
  }

  // Each cell's QR Code as an image mask, and no other image: the rulers are vectors.
  const auto images = imagesPerPage(pdf);
  ASSERT_EQ(static_cast<int>(images.size()), pages);
  for (const auto& [page, count] : images) {
    const int cells = std::min(perPage, 5000 - (page - 1) * perPage);
    EXPECT_EQ(count, cells) << "page " << page;
  }

  // The first item, and the last on the last page, scan at their cells' places.
  const auto expectCell = [&](int page, int index) {
    const int local = index - (page - 1) * perPage;
    const double left = 8 + (local % columns) * (cellWidth + 4);
    const double top = 8 + (local / columns) * cellHeight;
    const QImage image = test::rasterisedPage(pdf, page);
    ASSERT_FALSE(image.isNull());
    const BatchItem& item = batch->items[static_cast<std::size_t>(index)];
    const test::Scan qr =
        test::scan(test::cropMm(image, left + 2 + (cellWidth - twoD.physical.widthMm) / 2, top + 2,
                                twoD.physical.widthMm, twoD.physical.heightMm),
                   ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(qr.text, *item.twoDData) << "item " << index;
    // Its modules are exactly the X-dimension in printer dots: along the row through the middle
    // of the top-left finder, past the quiet zone, dark runs of 1 and 3 modules.
    const double moduleMm = static_cast<double>(Dpi::moduleDots(batch->twoD->xDimensionMm,
                                                                batch->twoD->dpi)) *
                            25.4 / batch->twoD->dpi;
    const double symbolLeft = left + 2 + (cellWidth - twoD.physical.widthMm) / 2;
    const std::vector<double> runs = test::darkRunWidthsMm(
        image, top + 2 + (4 + 3.5) * moduleMm, symbolLeft, symbolLeft + 4 * moduleMm + 7 * moduleMm);
    ASSERT_EQ(runs.size(), 3u) << "item " << index;
    EXPECT_NEAR(runs[0], moduleMm, 25.4 / 600) << "item " << index;
    EXPECT_NEAR(runs[1], 3 * moduleMm, 25.4 / 600) << "item " << index;
    EXPECT_NEAR(runs[2], moduleMm, 25.4 / 600) << "item " << index;
    // The rulers, drawn once and shared by every page, are on this page too.
    EXPECT_EQ(test::darkRunCentresMm(image, 297 - 21 + 0.6, 7.5, 8 + 178 + 0.5).size(), 179u)
        << "page " << page;
    const double oneDTop = top + 2 + twoD.physical.heightMm + 2 + kTextLineMm + 4;
    const test::Scan gs1 =
        test::scan(test::cropMm(image, left + 2 + (cellWidth - oneD.physical.widthMm) / 2, oneDTop,
                                oneD.physical.widthMm, oneD.physical.heightMm),
                   ZXing::BarcodeFormat::Code128);
    EXPECT_EQ(gs1.symbologyIdentifier, "]C1") << "item " << index;
    EXPECT_EQ(gs1.bytes,
              "0180614141123458"
              "21" +
                  item.number)
        << "item " << index;
  };
  expectCell(1, 0);
  expectCell(1, perPage - 1);
  expectCell(pages, 4999);
}

// Every caption's characters share one drawing per glyph: a sheet that repeated each glyph's
// curves in every cell would be several megabytes for a few hundred labels.
TEST(BatchPdf, CaptionGlyphsAreDrawnOncePerDocument) {
  const auto batch = buildBatchFor(kTwoDSerial.copyWith({.batchCount = 500}));
  ASSERT_TRUE(batch);
  TempDir dir;
  const auto pdf = writeSheet(dir, *batch);
  EXPECT_EQ(shell("qpdf --check " + quoted(pdf) + " >/dev/null"), 0);
  EXPECT_LT(std::filesystem::file_size(pdf), 1'000'000u);
}

TEST(BatchPdf, RunningNumbersAreBoldAndEveryTextLineIsThere) {
  const auto batch = buildBatchFor(kComboSerial.copyWith({.batchCount = 3}));
  TempDir dir;
  const auto pdf = writeSheet(dir, *batch);
  const std::string fonts = commandOutput("pdffonts " + quoted(pdf));
  EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
  const std::string text = commandOutput("pdftotext -raw " + quoted(pdf) + " -");
  for (const BatchItem& item : batch->items) {
    // The element string reads with its AIs in parentheses, as the symbol's human-readable line.
    EXPECT_NE(text.find(shownPayload(*item.oneDData, true)), std::string::npos) << text;
    EXPECT_NE(text.find("(01)80614141123458(21)" + item.number), std::string::npos) << text;
    EXPECT_NE(text.find(*item.twoDData), std::string::npos) << text;
  }
}

TEST(BatchPdf, RequestedColumnsThatDoNotFitWrapInsideTheContentBox) {
  const auto batch = buildBatchFor(kTwoDSerial.copyWith({.batchColumns = 20}));
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->grid().columns, 7);
  EXPECT_EQ(batch->warnings(),
            std::vector<std::string>{"20 columns do not fit on A4; 7 columns are used."});
  TempDir dir;
  const auto pdf = writeSheet(dir, *batch);
  const QImage page = test::rasterisedPage(pdf, 1, 150);
  // Nothing is drawn between the content box (ending 24 mm from the right edge) and the vertical
  // ruler (starting 21 mm from it), nor between the content box and the horizontal ruler.
  // (A little inside both edges: the rulers' ticks start right at theirs.)
  EXPECT_EQ(test::darkPixels(page, 210 - 24 + 0.2, 8, 2.4, 297 - 32, 150), 0);
  EXPECT_EQ(test::darkPixels(page, 8, 297 - 24 + 0.2, 210 - 32, 2.4, 150), 0);
  EXPECT_GT(test::darkPixels(page, 8, 8, 210 - 32, 297 - 32, 150), 0);
  // The seven cells of the first row are all there: the leftmost and rightmost scan.
  const double w = batch->twoDSize->physical.widthMm;
  const QImage fine = test::rasterisedPage(pdf, 1);
  for (int column : {0, 6}) {
    const test::Scan scan = test::scan(test::cropMm(fine, 8 + 2 + column * (w + 4), 8 + 2, w, w),
                                       ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(scan.text, *batch->items[static_cast<std::size_t>(column)].twoDData);
  }
}

TEST(BatchPdf, LogosProgressAndPagesThatCannotHoldACell) {
  TempDir dir;
  const std::string logo = testing::readText(std::string(KELM_TEST_DATA_DIR) + "/logo.png");
  const auto withLogo = buildBatchFor(
      kTwoDSerial.copyWith({.ecLevel = QrEcLevel::high, .logoSideMm = 3, .batchCount = 100}));
  const auto pdf = writeSheet(dir, *withLogo, logo);
  // The logo is one image, drawn in every cell; each page lists it once per cell.
  const auto images = imagesPerPage(pdf);
  EXPECT_GT(images.at(1), 3 + 1);

  std::vector<std::pair<std::size_t, std::size_t>> reports;
  BatchPdf::build(*withLogo, std::nullopt,
                  [&](std::size_t done, std::size_t total) { reports.emplace_back(done, total); });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(std::size_t{100}, std::size_t{100}));
  for (std::size_t i = 1; i < reports.size(); ++i)
    EXPECT_GT(reports[i].first, reports[i - 1].first);

  // A symbol wider than the page's content box cannot be placed: an error, no document.
  const auto huge = buildBatchFor(kTwoDSerial.copyWith({.xDimensionMm = 6.0}));
  EXPECT_THROW(BatchPdf::build(*huge, std::nullopt), PdfError);
}

}  // namespace
}  // namespace kelm
