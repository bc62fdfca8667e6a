// The SVG document: byte for byte against reference files, its size and units, well-formed for
// xmllint whatever the payload, and drawn by rsvg-convert into something zxing-cpp reads back as
// the payload with the document's own quiet zone.
#include "formats/svg/svg_exporter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <regex>
#include <string>

#include "render/render_error.h"
#include "support/scan.h"
#include "sizing/sizer.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"
#include "symbols/encoder_error.h"

namespace kelm {
namespace {

using testing::quoted;
using testing::readText;
using testing::shell;
using testing::TempDir;
using testing::writeText;

const std::string kDataDir = KELM_TEST_DATA_DIR;
const std::string kDigitalLink = "https://id.gs1.org/01/80614141123458/21/6789";

EncodeConfig qrConfig(std::string data, double logoSideMm = 0) {
  return EncodeConfig{
      .symbology = Symbology::qrCode, .data = std::move(data), .logoSideMm = logoSideMm};
}

EncodeConfig linearConfig(Symbology symbology, std::string data) {
  return EncodeConfig{.symbology = symbology, .data = std::move(data)};
}

std::string svgOf(const EncodeConfig& config, const std::optional<std::string>& logo = {}) {
  return SvgExporter::exportDocument(config, Sizer::compute(config), LabelCaption::hri(config.data),
                                     logo);
}

// Compares with the reference file; KELM_UPDATE_GOLDENS=1 rewrites it instead.
void expectGolden(const std::string& svg, const std::string& name) {
  const std::string path = kDataDir + "/" + name;
  if (std::getenv("KELM_UPDATE_GOLDENS") != nullptr) writeText(path, svg);
  EXPECT_EQ(svg, readText(path)) << name;
}

// What rsvg-convert draws, 1200 pixels wide: no background and no margin is added, so the
// document's own white ground and quiet zone are what a scanner sees.
QImage rasterised(const std::string& svg, const TempDir& dir) {
  writeText(dir / "code.svg", svg);
  if (shell("rsvg-convert -w 1200 -o " + quoted(dir / "code.png") + " " +
            quoted(dir / "code.svg")) != 0) {
    return {};
  }
  return QImage(QString::fromStdString((dir / "code.png").string()));
}

bool wellFormed(const std::string& svg, const TempDir& dir) {
  writeText(dir / "check.svg", svg);
  return shell("xmllint --noout " + quoted(dir / "check.svg")) == 0;
}

// An element with nothing inside: <text></text>. Scanned by hand: a caption's outline is one
// long attribute, deeper than std::regex's recursion reaches.
bool hasEmptyElement(const std::string& svg) {
  for (std::size_t close = svg.find("></"); close != std::string::npos;
       close = svg.find("></", close + 1)) {
    const std::size_t open = svg.rfind('<', close);
    const std::size_t nameEnd = svg.find_first_of(" >", open + 1);
    const std::string name = svg.substr(open + 1, nameEnd - open - 1);
    if (svg.compare(close + 3, name.size() + 1, name + ">") == 0) return true;
  }
  return false;
}

TEST(SvgExporter, MatchesTheReferenceDocuments) {
  // A 2D code with a logo, and a 1D code whose caption takes two lines.
  const std::string logo = readText(kDataDir + "/logo.png");
  EncodeConfig withLogo = qrConfig(kDigitalLink, 4.0);
  withLogo.ecLevel = QrEcLevel::high;
  expectGolden(svgOf(withLogo, logo), "qr_logo.svg");
  expectGolden(svgOf(linearConfig(Symbology::code128,
                                  "KELM/0614141/812345/LOT-2026-12-14/A&B<C>D/SERIAL-000421")),
               "code128_two_lines.svg");
}

TEST(SvgExporter, IsWellFormedAndScansWithItsOwnQuietZone) {
  struct Case {
    EncodeConfig config;
    ZXing::BarcodeFormat format;
  };
  const std::vector<Case> cases{
      {qrConfig(kDigitalLink), ZXing::BarcodeFormat::QRCode},
      {EncodeConfig{.symbology = Symbology::dataMatrix, .data = kDigitalLink},
       ZXing::BarcodeFormat::DataMatrix},
      {linearConfig(Symbology::code128, "KELM/A&B<C>D"), ZXing::BarcodeFormat::Code128},
      {linearConfig(Symbology::code39, "KELM-39"), ZXing::BarcodeFormat::Code39},
      {linearConfig(Symbology::ean13, "4006381333931"), ZXing::BarcodeFormat::EAN13},
      {linearConfig(Symbology::upcA, "036000291452"), ZXing::BarcodeFormat::UPCA},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string svg = svgOf(c.config);
    EXPECT_TRUE(wellFormed(svg, dir)) << c.config.data;
    EXPECT_FALSE(hasEmptyElement(svg)) << c.config.data;
    // One path holds every module, and one the caption's glyphs.
    const std::size_t first = svg.find("<path");
    EXPECT_EQ(svg.find("<path", first + 1), svg.rfind("<path")) << c.config.data;
    EXPECT_EQ(svg.find("<text"), is2D(c.config.symbology) ? std::string::npos : svg.find("<text"));
    // zxing-cpp 1.4 looks for a Data Matrix only along the image's centre lines: a 2D symbol
    // is aimed at as a square, without the caption below it.
    QImage image = rasterised(svg, dir);
    if (is2D(c.config.symbology)) image = image.copy(0, 0, image.width(), image.width());
    const test::Scan scan = test::scan(image, c.format);
    EXPECT_TRUE(scan.valid) << c.config.data;
    const std::string expected =
        c.config.symbology == Symbology::upcA ? "036000291452" : c.config.data;
    EXPECT_EQ(scan.text, expected);
  }
}

TEST(SvgExporter, SizeIsInMillimetresAndTheUserUnitIsOneModule) {
  // "ABC" in QR version 1 at 300 DPI and 0.5 mm: 6-dot modules, 21 + 2 × 4 = 29 modules, 174
  // dots = 14.732 mm. Its caption band: a 30-dot gap, one 2.2 mm line at 1.3 (34 dots) and an
  // 18-dot margin, 82 dots; 256 dots in all = 21.6747 mm, 42.6667 modules.
  const std::string qr = svgOf(qrConfig("ABC"));
  EXPECT_TRUE(
      qr.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14.732mm\" "
                     "height=\"21.6747mm\" viewBox=\"0 0 29 42.6667\"><rect width=\"29\" "
                     "height=\"42.6667\" fill=\"#fff\"/><path fill=\"#000\" "
                     "d=\"M4 4h7v1h-7z"))
      << qr.substr(0, 300);
  // The caption is drawn as outlines, not text, and starts below the symbol's 29 modules.
  EXPECT_EQ(qr.find("<text"), std::string::npos);
  const std::size_t caption = qr.find("<path", qr.find("<path") + 1);
  ASSERT_NE(caption, std::string::npos);
  std::smatch move;
  const std::string captionPath = qr.substr(caption, 200);
  ASSERT_TRUE(std::regex_search(captionPath, move, std::regex(R"(d="M([0-9.]+) ([0-9.]+))")));
  EXPECT_GT(std::stod(move[2]), 29.0);

  // 1D: at 600 DPI a 0.25 mm module is 6 dots, and the bars start at the 10-module quiet zone.
  EncodeConfig code = linearConfig(Symbology::code128, "KELM");
  code.dpi = 600;
  code.xDimensionMm = 0.25;
  const SizeResult size = Sizer::compute(code);
  const std::string linear = svgOf(code);
  std::smatch header;
  ASSERT_TRUE(std::regex_search(
      linear, header, std::regex(R"(^<svg [^>]*width="([0-9.]+)mm" [^>]*viewBox="0 0 (\d+) )")));
  EXPECT_NEAR(std::stod(header[1]), size.drawn.widthMm, 1e-4);
  EXPECT_EQ(std::stoll(header[2]) * 6, size.drawn.widthPx);
  EXPECT_NE(linear.find("d=\"M10 10h2v"), std::string::npos) << linear.substr(0, 300);
}

TEST(SvgExporter, EscapesTextAndKeepsTheFileReadable) {
  TempDir dir;
  const std::string code = svgOf(linearConfig(Symbology::code128, "A&B<C>'D\"/E"));
  EXPECT_NE(code.find(">A&amp;B&lt;C&gt;'D&quot;/E</tspan>"), std::string::npos) << code;
  EXPECT_TRUE(wellFormed(code, dir));

  // Control characters (here a group separator), broken UTF-8 and a character beyond the Basic
  // Multilingual Plane: the document stays well-formed UTF-8.
  const std::string text =
      "A\x1d"
      "B\xC3(\xED\xA0\x80 \xF0\x9F\x98\x80tail";
  const std::string qr = svgOf(qrConfig(text));
  EXPECT_TRUE(wellFormed(qr, dir));
  // The caption is outlines: the group separator prints as its picture, the emoji from the
  // fallback face, and no raw byte of the payload reaches the document.
  EXPECT_EQ(qr.find("\x1d"), std::string::npos);
  EXPECT_EQ(qr.find("\xF0\x9F\x98\x80"), std::string::npos);
}

TEST(SvgExporter, LogoIsDrawnAtItsPrintedSizeInItsDeadSpace) {
  const std::string png = readText(kDataDir + "/logo.png");
  // 3 mm at 300 DPI is 35.43 dots, centred on the 174-dot image: 11.5472 modules from the edge,
  // 5.9055 modules wide, clipped to the dead space that spares the symbol's fixed patterns.
  const std::string logo = svgOf(qrConfig("ABC", 3), png);
  EXPECT_NE(logo.find("<image x=\"11.5472\" y=\"11.5472\" width=\"5.9055\" height=\"5.9055\" "
                      "preserveAspectRatio=\"none\" clip-path=\"url(#logo-space)\" "
                      "href=\"data:image/png;base64,"),
            std::string::npos);
  // The dead space: the logo's square and one module around it.
  EXPECT_NE(
      logo.find("<path fill=\"#fff\" fill-rule=\"evenodd\" d=\"M10.5472 10.5472h7.9055v7.9055"),
      std::string::npos);
  // The media type is the file's own.
  const std::string jpeg = std::string("\xff\xd8\xff\xe0") + std::string(20, '\0');
  EXPECT_NE(svgOf(qrConfig("ABC", 3), jpeg).find("href=\"data:image/jpeg;base64,/9j/4"),
            std::string::npos);
  // Bytes that are no PNG or JPEG: the dead space is cleared, as the PNG clears it, but no image.
  const std::string gif = svgOf(qrConfig("ABC", 3), std::string("GIF89a"));
  EXPECT_EQ(gif.find("<image"), std::string::npos);
  EXPECT_NE(gif.find("fill-rule=\"evenodd\""), std::string::npos);
  // No logo side, or a 1D symbol: nothing.
  EXPECT_EQ(svgOf(qrConfig("ABC", 0), png).find("evenodd"), std::string::npos);
  EXPECT_EQ(svgOf(linearConfig(Symbology::code128, "ABC"), png).find("evenodd"), std::string::npos);
}

TEST(SvgExporter, RefusesWhatHasNoPrintedSize) {
  EncodeConfig noModule = qrConfig("ABC");
  noModule.xDimensionMm = 0;
  EXPECT_THROW(svgOf(noModule), RenderError);
  EXPECT_THROW(svgOf(linearConfig(Symbology::ean13, "4006381333932")), EncoderError);
}

}  // namespace
}  // namespace kelm
