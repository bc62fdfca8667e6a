// The preview is the print: at one screen pixel a printer dot it shows exactly the PNG's pixels
// (a single code or a combined label, rulers included) or the sheet PDF's page as the printer's
// dots, with the PDF's pages and grid; every code it shows scans. Drawn off the window's thread,
// the latest edit wins.
#include "ui/preview_pane.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <fstream>
#include <string>

#include "exports/dot_exports.h"
#include "formats/pdf/batch_pdf.h"
#include "render/dots/dot_sheet_page.h"
#include "render/ruler_layout.h"
#include "support/pdf_tools.h"
#include "support/png_pixels.h"
#include "support/scan.h"
#include "support/temp_dir.h"
#include "preview_support.h"
#include "ui/preview_raster.h"
#include "ui/print_view.h"

namespace kelm {
namespace {

using testing::settle;
using testing::shownPrint;
using testing::TempDir;

void edit(AppState& state, const AppSettings::Changes& changes) {
  state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
}

const AppSettings& settingsOf(AppState& state) {
  return state.appControllerProvider.state();
}

DataSourceInput rawText(const std::string& text) {
  return DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = text});
}

DataSourceInput elementString() {
  return DataSourceInput{}.copyWith({.sgtinFormat = SgtinFormat::elementString});
}

// One screen pixel a printer dot (the offscreen screen has one device pixel a logical one).
void showDotForDot(PreviewPane& pane, double dpi) {
  pane.setTrueScale(dpi / 25.4);
}

// Packed black/white pixels of an image, whatever its format.
testing::Bytes rgbaOf(const QImage& image) {
  return testing::packedRgba(image);
}

TEST(PreviewPane, ChoosesTheViewByMode) {
  const struct {
    AppMode mode;
    PreviewPane::View view;
  } cases[] = {{AppMode::oneD, PreviewPane::View::single},
               {AppMode::twoD, PreviewPane::View::single},
               {AppMode::combo, PreviewPane::View::combined},
               {AppMode::oneDSerial, PreviewPane::View::batch},
               {AppMode::twoDSerial, PreviewPane::View::batch},
               {AppMode::comboSerial, PreviewPane::View::batch}};
  AppState state;
  PreviewPane pane(state);
  // GS1-128 carries the element string.
  edit(state, {.data = elementString()});
  for (const auto& c : cases) {
    edit(state, {.mode = c.mode});
    ASSERT_TRUE(settle(pane));
    EXPECT_EQ(pane.view(), c.view) << enumName(c.mode) << ": " << pane.message().toStdString();
    EXPECT_FALSE(pane.printDots().isNull()) << enumName(c.mode);
    // Only a sheet has pages to turn.
    EXPECT_EQ(pane.pageLabel()->isVisibleTo(&pane), c.view == PreviewPane::View::batch);
  }
}

TEST(PreviewPane, MessagesWhenThereIsNothingToDraw) {
  AppState state;
  PreviewPane pane(state);
  edit(state, {.data = rawText("")});
  EXPECT_EQ(pane.view(), PreviewPane::View::message);
  EXPECT_EQ(pane.message().toStdString(), *settingsOf(state).data.resolve().error);
  EXPECT_FALSE(pane.messageIsError());
  edit(state, {.mode = AppMode::combo, .data = DataSourceInput{}.copyWith({.gtin = "1"})});
  EXPECT_EQ(pane.message(), "Enter a valid GTIN and serial");
  // A sheet that cannot be built says why.
  edit(state, {.mode = AppMode::twoDSerial});
  EXPECT_EQ(pane.message().toStdString(), *batchRefusal(settingsOf(state)));
  EXPECT_TRUE(pane.isSettled());
}

// A refusal shows its reason in red in place of the print: the encoder's, and the sheet's.
TEST(PreviewPane, ARefusalShowsItsReasonInRed) {
  const struct {
    const char* name;
    AppSettings::Changes changes;
    const char* says;
  } cases[] = {
      {"EAN-13 of letters",
       {.mode = AppMode::oneD, .oneDSymbology = Symbology::ean13, .data = rawText("abc")},
       "\"abc\""},
      // GS1-128 cannot carry a Digital Link: the sheet PDF refuses it, and so does its preview.
      {"a sheet of Digital Links in GS1-128", {.mode = AppMode::oneDSerial}, "GS1-128"},
      {"a sheet caption no print face can show",
       {.mode = AppMode::twoDSerial, .data = rawText("mega\u0378")},
       "U+0378"},
      {"a single caption no print face can show",
       {.mode = AppMode::twoD, .data = rawText("mega\u0378")},
       "U+0378"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state;
    PreviewPane pane(state);
    pane.resize(800, 600);
    edit(state, c.changes);
    ASSERT_TRUE(settle(pane));
    EXPECT_EQ(pane.view(), PreviewPane::View::message);
    EXPECT_TRUE(pane.messageIsError());
    EXPECT_TRUE(pane.message().contains(QString::fromUtf8(c.says))) << pane.message().toStdString();
    EXPECT_TRUE(pane.printDots().isNull());
    const QImage shot = pane.grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
      for (int x = 0; x < shot.width() && !red; ++x)
        red = shot.pixelColor(x, y).red() > 150 && shot.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(red);
  }
}

struct PrintCase {
  const char* name;
  AppSettings::Changes changes;
};

// At one screen pixel a dot the preview shows every pixel of the PNG the "PNG" command writes,
// read back by libpng, and the code in it scans.
TEST(PreviewPane, AtOnePixelADotTheSinglePrintIsThePngsPixels) {
  TempDir dir;
  QImage colour(12, 9, QImage::Format_RGB32);
  colour.fill(QColor(200, 30, 30));
  colour.setPixel(3, 4, qRgb(20, 160, 90));
  const std::string colourLogo = (dir / "colour.png").string();
  ASSERT_TRUE(colour.save(QString::fromStdString(colourLogo), "PNG"));
  const PrintCase cases[] = {
      {"QR Code with a colour logo",
       {.mode = AppMode::twoD, .ecLevel = QrEcLevel::high, .logoSideMm = 5.1,
        .logoImagePath = colourLogo}},
      {"QR Code", {.mode = AppMode::twoD}},
      {"Data Matrix at 203.2 DPI",
       {.mode = AppMode::twoD, .twoDSymbology = Symbology::dataMatrix, .dpi = 203.2}},
      {"GS1-128", {.mode = AppMode::oneD, .data = elementString()}},
      {"Code 128", {.mode = AppMode::oneD, .oneDSymbology = Symbology::code128,
                    .data = rawText("KELM-0042")}},
      {"Code 39", {.mode = AppMode::oneD, .oneDSymbology = Symbology::code39,
                   .data = rawText("KELM-42")}},
      {"EAN-13", {.mode = AppMode::oneD, .oneDSymbology = Symbology::ean13,
                  .data = rawText("400638133393")}},
      {"UPC-A", {.mode = AppMode::oneD, .oneDSymbology = Symbology::upcA,
                 .data = rawText("036000291452")}},
      {"a long caption",
       {.mode = AppMode::twoD,
        .data = rawText("https://example.com/a/very/long/path/that/wraps/over/several/lines/"
                        "of/the/caption?with=query&and=more&parts=until&it=wraps")}},
      {"a Han, Kana and Greek caption",
       {.mode = AppMode::twoD, .data = rawText("漢字 ラベル Ωmega")}},
      {"combined, stacked", {.mode = AppMode::combo}},
      {"combined, side by side",
       {.mode = AppMode::combo, .arrangement = LabelArrangement::sideBySide}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state;
    PreviewPane pane(state);
    pane.resize(900, 700);
    pane.show();
    edit(state, c.changes);
    showDotForDot(pane, settingsOf(state).dpi);
    ASSERT_TRUE(settle(pane));
    ASSERT_NE(pane.view(), PreviewPane::View::message) << pane.message().toStdString();
    EXPECT_DOUBLE_EQ(pane.printView()->scale(), 1.0);

    const std::optional<std::vector<unsigned char>> png = DotExports::png(settingsOf(state));
    ASSERT_TRUE(png);
    int width = 0, height = 0;
    const testing::Bytes expected = testing::decodeWithLibpng(*png, width, height);
    const QImage shown = shownPrint(pane);
    ASSERT_EQ(shown.width(), width);
    ASSERT_EQ(shown.height(), height);
    EXPECT_TRUE(rgbaOf(shown) == expected) << "the preview differs from the PNG";

    const AppSettings& s = settingsOf(state);
    const bool combined = s.mode == AppMode::combo;
    const Symbology symbology = combined ? s.twoDSymbology : s.activeSymbology();
    // Read as a scanner reads the label: without the rulers beside it (and a single 2D code
    // without its caption), on a white ground.
    const int band = rulerBandDots(s.dpi);
    const int labelWidth = shown.width() - band;
    const int labelHeight = !combined && is2D(symbology) ? labelWidth : shown.height() - band;
    QImage label(labelWidth + 40, labelHeight + 40, QImage::Format_RGB32);
    label.fill(Qt::white);
    QPainter(&label).drawImage(20, 20, shown.copy(0, 0, labelWidth, labelHeight));
    EXPECT_TRUE(test::scan(label, test::formatOf(symbology)).valid);
    if (combined) EXPECT_TRUE(test::scan(label, test::formatOf(s.oneDSymbology)).valid);
  }
}

// The sheet preview is the sheet PDF's pages: as many, turned with the page buttons, each at one
// pixel a dot the page's dots (whose cells stand where poppler prints the PDF's, see the sheet
// page's own tests), every cell on it scanning.
TEST(PreviewPane, TheSheetShowsThePdfsPagesAndGrid) {
  const PrintCase cases[] = {
      {"70 QR Codes", {.mode = AppMode::twoDSerial, .batchCount = 70}},
      {"1D + 2D", {.mode = AppMode::comboSerial, .batchCount = 12}},
      {"GS1-128 in 2 columns",
       {.mode = AppMode::oneDSerial, .data = elementString(), .xDimensionMm = 0.3,
        .batchColumns = 2}},
  };
  const auto font = MonoFont::open();
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state;
    PreviewPane pane(state);
    pane.resize(900, 700);
    pane.show();
    edit(state, c.changes);
    ASSERT_TRUE(settle(pane));
    ASSERT_EQ(pane.view(), PreviewPane::View::batch) << pane.message().toStdString();

    const std::optional<Batch> batch = buildBatchFor(settingsOf(state));
    ASSERT_TRUE(batch);
    TempDir dir;
    const auto pdf = dir / "sheet.pdf";
    {
      const std::vector<unsigned char> bytes = BatchPdf::build(*batch, std::nullopt);
      std::ofstream(pdf, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    const int pages = testing::pdfPageCount(pdf);
    EXPECT_EQ(pane.pageCount(), pages);
    EXPECT_EQ(pane.pageLabel()->text(), "Page 1 of " + QString::number(pages));
    EXPECT_FALSE(pane.previousPageButton()->isEnabled());
    EXPECT_EQ(pane.nextPageButton()->isEnabled(), pages > 1);

    // Fit shows the whole page in the pane, shrunk.
    const QSize page = pane.printDots().size();
    EXPECT_EQ(page.width(), DotSheetPage::widthDots(batch->pageFormat, DotSheetPage::dpiOf(*batch)));
    EXPECT_LT(pane.printView()->scale(), 1.0);
    EXPECT_LE(pane.printView()->height(), pane.scrollArea()->viewport()->height());

    showDotForDot(pane, DotSheetPage::dpiOf(*batch));
    ASSERT_TRUE(settle(pane));
    const SheetGrid grid = batch->grid();
    const SheetCell cell = batch->cell();
    const double dotsPerMm = DotSheetPage::dpiOf(*batch) / 25.4;
    for (int p = 0; p < pages; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      if (p > 0) {
        pane.nextPageButton()->click();
        ASSERT_TRUE(settle(pane));
      }
      EXPECT_EQ(pane.page(), p);
      EXPECT_EQ(pane.pageLabel()->text(),
                "Page " + QString::number(p + 1) + " of " + QString::number(pages));
      const QImage shown = shownPrint(pane);
      const QImage expected = monoImage(DotSheetPage::scene(*batch, p, font));
      ASSERT_EQ(shown.size(), expected.size());
      EXPECT_TRUE(rgbaOf(shown) == rgbaOf(expected)) << "the preview differs from the page";
      for (std::int64_t i = p * grid.perPage;
           i < std::min<std::int64_t>((p + 1) * grid.perPage,
                                      static_cast<std::int64_t>(batch->items.size()));
           ++i) {
        const SheetGrid::Place place = grid.place(i, cell);
        const auto scans = [&](const SheetCell::Part& part, const SizeResult& size,
                               Symbology symbology) {
          const double w = size.physical.widthMm;
          const QRect box(
              static_cast<int>((place.leftMm + SheetCell::kMarginMm + (cell.contentWidthMm - w) / 2) *
                               dotsPerMm),
              static_cast<int>((place.topMm + part.symbolTopMm) * dotsPerMm),
              static_cast<int>(w * dotsPerMm) + 1,
              static_cast<int>(size.physical.heightMm * dotsPerMm) + 1);
          EXPECT_TRUE(test::scan(shown.copy(box), test::formatOf(symbology)).valid)
              << "cell " << i;
        };
        if (cell.twoD) scans(*cell.twoD, *batch->twoDSize, batch->twoD->symbology);
        if (cell.oneD) scans(*cell.oneD, *batch->oneDSize, batch->oneD->symbology);
      }
    }
    EXPECT_FALSE(pane.nextPageButton()->isEnabled());
    EXPECT_EQ(pane.previousPageButton()->isEnabled(), pages > 1);
  }
}

// Fit shrinks the print to the pane and follows its size; each shown pixel is the share of white
// among its dots.
TEST(PreviewPane, FitShrinksThePrintToThePane) {
  AppState state;
  PreviewPane pane(state);
  pane.resize(500, 400);
  pane.show();
  edit(state, {.mode = AppMode::twoDSerial});
  ASSERT_TRUE(settle(pane));
  const double small = pane.printView()->scale();
  EXPECT_LT(small, 1.0);
  EXPECT_LE(pane.printView()->height(), pane.scrollArea()->viewport()->height());
  EXPECT_FALSE(pane.scrollArea()->verticalScrollBar()->isVisible());
  pane.resize(900, 800);
  ASSERT_TRUE(settle(pane));
  EXPECT_GT(pane.printView()->scale(), small);
  EXPECT_LE(pane.printView()->height(), pane.scrollArea()->viewport()->height());
  EXPECT_NEAR(pane.shownPxPerMm(),
              pane.printView()->scale() * DotSheetPage::dpiOf(*state.batchProvider.value()) / 25.4,
              1e-9);

  // A page shrunk by a quarter: each pixel averages its 4 × 4 dots.
  const QImage dots = pane.printDots();
  const QImage shrunk = shrunkImage(dots, 0.25);
  ASSERT_EQ(shrunk.width(), (dots.width() + 3) / 4);
  for (const QPoint at : {QPoint(60, 60), QPoint(100, 200), QPoint(shrunk.width() - 1, 0)}) {
    int black = 0, count = 0;
    for (int y = at.y() * 4; y < std::min(dots.height(), at.y() * 4 + 4); ++y)
      for (int x = at.x() * 4; x < std::min(dots.width(), at.x() * 4 + 4); ++x, ++count)
        black += dots.pixelIndex(x, y);
    EXPECT_NEAR(qGray(shrunk.pixel(at)), 255.0 * (count - black) / count, 1.0);
  }
}

// Edits that come faster than the drawing: only the latest is shown.
TEST(PreviewPane, TheLatestEditWins) {
  AppState state;
  PreviewPane pane(state);
  pane.resize(800, 600);
  pane.show();
  showDotForDot(pane, settingsOf(state).dpi);
  for (int serial = 1; serial <= 40; ++serial)
    edit(state, {.data = DataSourceInput{}.copyWith({.serial = std::to_string(serial)})});
  ASSERT_TRUE(settle(pane));
  const std::optional<std::vector<unsigned char>> png = DotExports::png(settingsOf(state));
  ASSERT_TRUE(png);
  int width = 0, height = 0;
  const testing::Bytes expected = testing::decodeWithLibpng(*png, width, height);
  EXPECT_TRUE(rgbaOf(shownPrint(pane)) == expected);
  const test::Scan read = test::scan(shownPrint(pane), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.valid);
  EXPECT_TRUE(read.text.ends_with("/21/40")) << read.text;
}

}  // namespace
}  // namespace kelm
