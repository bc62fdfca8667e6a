// The SVG document: byte for byte against reference files, well-formed for xmllint, and drawn by
// rsvg-convert into something zxing-cpp reads back as the payload.
#include "render/svg_exporter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "render/scan.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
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

std::string svgOf(const EncodeConfig& config, const std::optional<std::string>& logo = {},
                  double fraction = 0) {
  return SvgExporter::exportDocument(config, LabelCaption::hri(config.data), logo, fraction);
}

// Compares with the reference file; KELM_UPDATE_GOLDENS=1 rewrites it instead.
void expectGolden(const std::string& svg, const std::string& name) {
  const std::string path = kDataDir + "/" + name;
  if (std::getenv("KELM_UPDATE_GOLDENS") != nullptr) writeText(path, svg);
  EXPECT_EQ(svg, readText(path)) << name;
}

// What rsvg-convert draws, on white and with a white margin a scanner needs.
QImage rasterised(const std::string& svg, const TempDir& dir) {
  writeText(dir / "code.svg", svg);
  if (shell("rsvg-convert -b white -w 1200 -o " + quoted(dir / "code.png") + " " +
            quoted(dir / "code.svg")) != 0) {
    return {};
  }
  const QImage drawn(QString::fromStdString((dir / "code.png").string()));
  QImage padded(drawn.width() + 200, drawn.height() + 200, QImage::Format_ARGB32);
  padded.fill(Qt::white);
  QPainter(&padded).drawImage(100, 100, drawn);
  return padded;
}

TEST(SvgExporter, MatchesTheReferenceDocuments) {
  // A 2D code with a logo, and a 1D code whose caption takes two lines (52 characters and more).
  const std::string logo = readText(kDataDir + "/logo.png");
  expectGolden(svgOf(qrConfig(kDigitalLink, 4.0), logo, 4.0 / 20.828), "qr_logo.svg");
  expectGolden(svgOf(linearConfig(Symbology::code128,
                                  "KELM/0614141/812345/LOT-2026-12-14/A&B<C>D/SERIAL-000421")),
               "code128_two_lines.svg");
}

TEST(SvgExporter, IsWellFormedAndScansAsThePayload) {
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
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string svg = svgOf(c.config);
    writeText(dir / "check.svg", svg);
    EXPECT_EQ(shell("xmllint --noout " + quoted(dir / "check.svg")), 0) << c.config.data;
    const test::Scan scan = test::scan(rasterised(svg, dir), c.format);
    EXPECT_TRUE(scan.valid) << c.config.data;
    EXPECT_EQ(scan.text, c.config.data);
  }
}

TEST(SvgExporter, CaptionLinesFollowTheLineArithmetic) {
  // One line under a 2D code: baseline 633.3000000000001, height 648.6.
  const std::string qr = svgOf(qrConfig("ABC"));
  EXPECT_TRUE(
      qr.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600.0\" "
                     "height=\"648.6\" viewBox=\"0 0 600.0 648.6\"><svg viewBox=\"0.00000 "
                     "0.00000 600.00000 600.00000\""));
  EXPECT_NE(qr.find("<text x=\"300.0\" y=\"633.3000000000001\" text-anchor=\"middle\" "
                    "font-family=\"monospace\" font-size=\"18.0\" fill=\"#000000\">ABC</text>"),
            std::string::npos);
  // An empty text element in a 2D symbol document.
  EXPECT_NE(qr.find("x=\"0.00000\" y=\"0.00000\"></text></svg>"), std::string::npos);

  // 52 characters under a 1D code: lines of 51 and 1 at 273.3 and 298.5, height 313.8.
  const std::string payload(52, 'K');
  const std::string code = svgOf(linearConfig(Symbology::code128, payload));
  EXPECT_NE(code.find("height=\"313.8\""), std::string::npos);
  EXPECT_NE(code.find("y=\"273.3\" text-anchor=\"middle\" font-family=\"monospace\" "
                      "font-size=\"18.0\" fill=\"#000000\">" +
                      std::string(51, 'K') + "</text>"),
            std::string::npos);
  EXPECT_NE(code.find("y=\"298.5\" text-anchor=\"middle\" font-family=\"monospace\" "
                      "font-size=\"18.0\" fill=\"#000000\">K</text>"),
            std::string::npos);
}

TEST(SvgExporter, EscapesTextAndKeepsTheFileReadable) {
  const std::string code = svgOf(linearConfig(Symbology::code128, "A&B<C>'D\"/E"));
  // The human-readable tspan escapes six characters, the caption three.
  EXPECT_NE(code.find(">A&amp;B&lt;C&gt;&#39;D&quot;&#47;E</tspan>"), std::string::npos) << code;
  EXPECT_NE(code.find(">A&amp;B&lt;C&gt;'D\"/E</text>"), std::string::npos);

  // Control characters (here a group separator) and a character beyond the Basic Multilingual
  // Plane cut at the line capacity: the document stays well-formed UTF-8.
  std::string text =
      "A\x1d"
      "B" +
      std::string(47, 'x') + "\xF0\x9F\x98\x80" + "tail";
  const std::string qr = svgOf(qrConfig(text));
  EXPECT_NE(qr.find("A\xEF\xBF\xBD"
                    "B"),
            std::string::npos);
  TempDir dir;
  writeText(dir / "odd.svg", qr);
  EXPECT_EQ(shell("xmllint --noout " + quoted(dir / "odd.svg")), 0);
  EXPECT_NE(qr.find(">\xF0\x9F\x98\x80tail</text>"), std::string::npos);
}

TEST(SvgExporter, LogoOverlayFollowsTheBytesAndTheFraction) {
  const std::string png = readText(kDataDir + "/logo.png");
  // Beyond half the width the logo is drawn at half: 300 units at 150, 150.
  const std::string big = svgOf(qrConfig("ABC", 30), png, 0.9);
  EXPECT_NE(big.find("<rect x=\"148.0\" y=\"148.0\" width=\"304.0\" height=\"304.0\" "
                     "fill=\"#ffffff\"/><image x=\"150.0\" y=\"150.0\" width=\"300.0\" "
                     "height=\"300.0\" href=\"data:image/png;base64,"),
            std::string::npos);
  // No size result: fraction 0, a 4-unit square at 298, 298.
  EXPECT_NE(svgOf(qrConfig("ABC", 5), png, 0).find("<rect x=\"298.0\" y=\"298.0\" width=\"4.0\""),
            std::string::npos);
  // The media type is the file's own.
  const std::string jpeg = std::string("\xff\xd8\xff\xe0") + std::string(20, '\0');
  EXPECT_NE(svgOf(qrConfig("ABC", 5), jpeg, 0.2).find("href=\"data:image/jpeg;base64,/9j/4"),
            std::string::npos);
  // No overlay without a logo side, for a 1D symbol, or for bytes that are no PNG or JPEG.
  EXPECT_EQ(svgOf(qrConfig("ABC", 0), png, 0.2).find("<image"), std::string::npos);
  EXPECT_EQ(svgOf(linearConfig(Symbology::code128, "ABC"), png, 0.2).find("<image"),
            std::string::npos);
  EXPECT_EQ(svgOf(qrConfig("ABC", 5), std::string("GIF89a"), 0.2).find("<image"),
            std::string::npos);
}

}  // namespace
}  // namespace kelm
