// The single-code PDF read back with poppler and qpdf: page size in points, fonts, text, a clean
// structure, gray-only painting, compressed logos, and the symbol scanning at its known place.
#include "formats/pdf/pdf_exporter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <sstream>
#include <string>

#include "support/pdf_pages.h"
#include "sizing/sizer.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
using testing::pdfPageSizes;
using testing::quoted;
using testing::shell;
using testing::TempDir;
using testing::writeText;

constexpr double kPt = 72 / 25.4;
const std::string kDigitalLink = "https://id.gs1.org/01/80614141123458/21/6789";

std::filesystem::path writePdf(const TempDir& dir, const EncodeConfig& config,
                               const LabelCaption& caption,
                               const std::optional<std::string>& logo = std::nullopt,
                               const std::string& name = "code.pdf") {
  const auto bytes = PdfExporter::exportDocument(config, Sizer::compute(config), caption, logo);
  writeText(dir / name, std::string(bytes.begin(), bytes.end()));
  return dir / name;
}

std::string imageBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

TEST(PdfExporter, PageIsCutToTheLabelCaptionAndRulers) {
  // A 174-dot QR Code at 300 DPI with a 9-character caption: a caption is never wrapped under
  // 12 cells, so it is one line of 9 cells of 15.64 dots (2.2 mm type) with 17.7-dot margins,
  // 176.2 dots: the label widens to 177 dots over a band of 30 + 34 + 18 dots; the rulers add
  // 16 mm to each side.
  TempDir dir;
  const EncodeConfig config{.symbology = Symbology::qrCode, .data = "KELM-0001"};
  const SizeResult size = Sizer::compute(config);
  ASSERT_EQ(size.drawn.widthPx, 174);
  const auto bytes = PdfExporter::exportDocument(config, size, LabelCaption::hri(config.data), {});
  writeText(dir / "code.pdf", std::string(bytes.begin(), bytes.end()));
  const auto pages = pdfPageSizes(dir / "code.pdf");
  ASSERT_EQ(pages.size(), 1u);
  const double dot = 25.4 / 300;
  EXPECT_NEAR(pages[0].widthPt, (177 * dot + 16) * kPt, 0.01);
  EXPECT_NEAR(pages[0].heightPt, ((174 + 30 + 34 + 18) * dot + 16) * kPt, 0.01);
}

// The 1D human-readable line is Courier text; the caption is drawn as the print faces' outlines,
// so no font is embedded and no viewer's font decides how it looks.
TEST(PdfExporter, DocumentIsCleanWithStandardFontsTextAndInfo) {
  TempDir dir;
  const EncodeConfig config{.symbology = Symbology::code128, .data = "KELM-0042"};
  const auto pdf = writePdf(dir, config, LabelCaption::hri("Lot 7 · KELM-0042", "0042"));
  EXPECT_EQ(shell("qpdf --check " + quoted(pdf) + " >/dev/null"), 0);

  const std::string fonts = commandOutput("pdffonts " + quoted(pdf));
  EXPECT_NE(fonts.find("Courier "), std::string::npos) << fonts;
  // Standard fonts are never embedded: every font line says "no" for embedded.
  EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;

  const std::string text = commandOutput("pdftotext " + quoted(pdf) + " -");
  EXPECT_NE(text.find("KELM-0042"), std::string::npos) << text;

  const std::string info = commandOutput("pdfinfo " + quoted(pdf));
  EXPECT_NE(info.find("Creator:         Kelm"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kelm"), std::string::npos);
  EXPECT_NE(info.find("CreationDate:"), std::string::npos);
}

TEST(PdfExporter, SymbolsAndRulersAreDrawnInGrayNeverRgb) {
  TempDir dir;
  const EncodeConfig config{.symbology = Symbology::qrCode, .data = kDigitalLink};
  const auto pdf = writePdf(dir, config, LabelCaption::hri(config.data));
  const std::string content = testing::uncompressedPdf(pdf);
  // The bars: gray black under one transformation in module units, one rectangle per run.
  EXPECT_NE(content.find("q\n0 g\n"), std::string::npos);
  EXPECT_NE(content.find(" 1 re\n"), std::string::npos);
  for (const char* rgbOrCmyk : {" rg\n", " RG\n", " k\n", " K\n", " sc\n", " scn\n"}) {
    EXPECT_EQ(content.find(rgbOrCmyk), std::string::npos) << rgbOrCmyk;
  }
  // The rulers are gray strokes, no images.
  EXPECT_NE(content.find("0 G\n"), std::string::npos);
  const std::string images = commandOutput("pdfimages -list " + quoted(pdf) + " | tail -n +3");
  EXPECT_EQ(images, "");
  // Compression is on: the file as written carries its streams deflated.
  EXPECT_NE(testing::readText(pdf).find("/FlateDecode"), std::string::npos);
}

TEST(PdfExporter, SymbolScansAtItsPlaceOnThePage) {
  struct Case {
    EncodeConfig config;
    ZXing::BarcodeFormat format;
  };
  const std::vector<Case> cases{
      {{.symbology = Symbology::qrCode, .data = kDigitalLink}, ZXing::BarcodeFormat::QRCode},
      {{.symbology = Symbology::dataMatrix, .data = kDigitalLink},
       ZXing::BarcodeFormat::DataMatrix},
      {{.symbology = Symbology::code128, .data = "KELM-0042", .xDimensionMm = 0.33},
       ZXing::BarcodeFormat::Code128},
      {{.symbology = Symbology::ean13, .data = "4006381333931"}, ZXing::BarcodeFormat::EAN13},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto pdf = writePdf(dir, c.config, LabelCaption::hri(c.config.data));
    const SizeResult size = Sizer::compute(c.config);
    const QImage page = test::rasterisedPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    // The symbol box is w × h mm at the top of the label, centred on whole dots across it (the
    // page less its 16 mm of rulers).
    const auto pages = pdfPageSizes(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const double dot = 25.4 / c.config.dpi;
    const auto labelDots = std::lround((pages[0].widthPt / kPt - 16) / dot);
    const double symbolLeft = static_cast<double>((labelDots - size.drawn.widthPx) / 2) * dot;
    const test::Scan scan = test::scan(
        test::cropMm(page, symbolLeft, 0, size.physical.widthMm, size.physical.heightMm),
        c.format);
    EXPECT_TRUE(scan.valid) << c.config.data;
    EXPECT_EQ(scan.text, c.config.data);
  }
}

TEST(PdfExporter, LogosAreCompressedAndKeepTheirTransparency) {
  TempDir dir;
  QImage logo(120, 120, QImage::Format_ARGB32);
  logo.fill(QColor(20, 90, 200, 160));
  const EncodeConfig config{.symbology = Symbology::qrCode,
                            .data = kDigitalLink,
                            .ecLevel = QrEcLevel::high,
                            .logoSideMm = 3};
  const auto png =
      writePdf(dir, config, LabelCaption::hri(config.data), imageBytes(logo, "PNG"), "png.pdf");
  const std::string pngImages = commandOutput("pdfimages -list " + quoted(png));
  EXPECT_NE(pngImages.find(" smask "), std::string::npos) << pngImages;
  // A flat 120 × 120 logo and its mask, deflated, keep a few per cent of their raw size.
  const std::string ratios = commandOutput("pdfimages -list " + quoted(png) +
                                           " | awk '$4 == 120 {sub(\"%\", \"\", $NF); print $NF}'");
  std::istringstream each(ratios);
  int logoParts = 0;
  for (double ratio; each >> ratio; ++logoParts)
    EXPECT_LT(ratio, 5) << pngImages;
  EXPECT_EQ(logoParts, 2) << pngImages;

  const auto jpeg =
      writePdf(dir, config, LabelCaption::hri(config.data),
               imageBytes(logo.convertToFormat(QImage::Format_RGB32), "JPEG"), "jpeg.pdf");
  EXPECT_NE(commandOutput("pdfimages -list " + quoted(jpeg)).find(" jpeg "), std::string::npos);

  // Bytes that are no image leave the logo out and the document whole.
  const auto none = writePdf(dir, config, LabelCaption::hri(config.data),
                             std::string("not an image"), "none.pdf");
  EXPECT_EQ(shell("qpdf --check " + quoted(none) + " >/dev/null"), 0);
}

}  // namespace
}  // namespace kelm
