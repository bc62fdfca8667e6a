// GS1 truth: every GS1 code Kelm exports reads back, with an independent decoder, as GS1 data of
// the right symbology (AIM identifier) carrying exactly the AIs and values that were typed.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "render/ruler_layout.h"
#include "support/pdf_pages.h"
#include "support/scan.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "exports/export_actions.h"

namespace kelm {
namespace {

using test::formatOf;

struct Element {
  std::string ai, value;
};

// One data case: what the user types, and what each syntax must carry, written out by hand.
struct DataCase {
  const char* name;
  DataSourceInput::Changes changes;
  std::vector<Element> elements;  // in GS1's order
  std::string digitalLink;
};

const std::string kBase = "https://id.gs1.org/01/80614141123458";

const DataCase kDataCases[] = {
    {"plain", {}, {{"01", "80614141123458"}, {"21", "6789"}}, kBase + "/21/6789"},
    {"lot and expiry",
     {.lot = "ABC123", .expiry = "271231"},
     {{"01", "80614141123458"}, {"17", "271231"}, {"10", "ABC123"}, {"21", "6789"}},
     kBase + "/10/ABC123/21/6789?17=271231"},
    {"further AIs",
     {.extraAis = "(11)250101(15)270131(30)12"},
     {{"01", "80614141123458"}, {"11", "250101"}, {"15", "270131"}, {"30", "12"}, {"21", "6789"}},
     kBase + "/21/6789?11=250101&15=270131&30=12"},
    {"serial (7)", {.serial = "(7)"}, {{"01", "80614141123458"}, {"21", "(7)"}},
     kBase + "/21/%287%29"},
    {"serial A(B)C",
     {.serial = "A(B)C", .lot = "L(1)"},
     {{"01", "80614141123458"}, {"10", "L(1)"}, {"21", "A(B)C"}},
     kBase + "/10/L%281%29/21/A%28B%29C"},
    {"serial of GS1's symbols",
     {.serial = "!\"%&'()*+,-./:;<=>?_"},
     {{"01", "80614141123458"}, {"21", "!\"%&'()*+,-./:;<=>?_"}},
     kBase + "/21/%21%22%25%26%27%28%29%2A%2B%2C-.%2F%3A%3B%3C%3D%3E%3F_"},
};

// What a scanner hands on for GS1 data: the AIs' digits and values, a group separator after each
// value of an AI without predefined length that is not last.
std::string scannedGs1(const std::vector<Element>& elements) {
  const auto predefined = [](const std::string& ai) {
    return ai == "01" || ai == "11" || ai == "15" || ai == "17";
  };
  std::string bytes;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    bytes += elements[i].ai + elements[i].value;
    if (!predefined(elements[i].ai) && i + 1 < elements.size()) bytes += '\x1D';
  }
  return bytes;
}


AppSettings settingsFor(Symbology symbology, SgtinFormat format, const DataCase& c) {
  const AppSettings base;
  DataSourceInput::Changes changes = c.changes;
  changes.sgtinFormat = format;
  return base.copyWith({.mode = is2D(symbology) ? AppMode::twoD : AppMode::oneD,
                        .oneDSymbology = Symbology::gs1_128,
                        .twoDSymbology = is2D(symbology) ? symbology : base.twoDSymbology,
                        .data = base.data.copyWith(changes)});
}

// The PNG export, decoded by Qt, cut to the symbol where the readout states it (zxing-cpp 1.4
// looks for a Data Matrix only along the image's centre lines) for 2D codes; whole, rulers left
// off, for 1D.
test::Scan scanExport(const AppSettings& settings, Symbology symbology) {
  const auto png = ExportActions::pngExport(settings);
  if (!png) return {};
  const QImage image = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
  const SizeReport report =
      workspaceReport(settings, singleSizeFor(settings), std::nullopt, std::nullopt);
  const int band = rulerBandDots(settings.dpi);
  const int symbolLeft =
      report.captionedLabel ? static_cast<int>(report.captionedLabel->symbolLeftPx) : 0;
  const QImage symbol =
      is2D(symbology) && report.size
          ? image.copy(symbolLeft, 0, report.size->widthPx, report.size->heightPx)
          : image.copy(0, 0, image.width() - band, image.height() - band);
  return test::scan(symbol, formatOf(symbology));
}

TEST(Gs1Scan, ElementStringsBecomeGs1SymbolsCarryingWhatWasTyped) {
  const std::pair<Symbology, const char*> symbols[] = {
      {Symbology::qrCode, "]Q3"}, {Symbology::dataMatrix, "]d2"}, {Symbology::gs1_128, "]C1"}};
  for (const auto& [symbology, aim] : symbols) {
    for (const DataCase& c : kDataCases) {
      SCOPED_TRACE(std::string(label(symbology)) + ", " + c.name);
      const AppSettings settings = settingsFor(symbology, SgtinFormat::elementString, c);
      const auto size = singleSizeFor(settings);
      ASSERT_TRUE(size && size->hasSize());
      const test::Scan scan = scanExport(settings, symbology);
      ASSERT_TRUE(scan.valid);
      EXPECT_EQ(scan.symbologyIdentifier, aim);
      EXPECT_EQ(scan.contentType, ZXing::ContentType::GS1);
      EXPECT_EQ(scan.bytes, scannedGs1(c.elements));
    }
  }
  // The readout names the GS1 symbol and counts what it carries: FNC1 and 22 digits, two to a
  // codeword.
  const AppSettings dm = settingsFor(Symbology::dataMatrix, SgtinFormat::elementString, kDataCases[0]);
  const SizeReport report = workspaceReport(dm, singleSizeFor(dm), std::nullopt, std::nullopt);
  EXPECT_EQ(report.description, "GS1 DataMatrix 16×16");
  EXPECT_EQ(report.byteText(), "12 / 12 codewords used");
}

TEST(Gs1Scan, DigitalLinksAndEpcUrisStayPlainTextWithTheSameData) {
  for (Symbology symbology : {Symbology::qrCode, Symbology::dataMatrix}) {
    for (const DataCase& c : kDataCases) {
      SCOPED_TRACE(std::string(label(symbology)) + ", " + c.name);
      const test::Scan link =
          scanExport(settingsFor(symbology, SgtinFormat::digitalLink, c), symbology);
      ASSERT_TRUE(link.valid);
      EXPECT_EQ(link.symbologyIdentifier, symbology == Symbology::qrCode ? "]Q1" : "]d1");
      EXPECT_EQ(link.bytes, c.digitalLink);
    }
  }
  // The EPC pure-identity URI holds the GTIN and serial alone, and the readout says so.
  const AppSettings epc =
      settingsFor(Symbology::qrCode, SgtinFormat::epcTagUri, kDataCases[1]);
  const test::Scan scan = scanExport(epc, Symbology::qrCode);
  ASSERT_TRUE(scan.valid);
  EXPECT_EQ(scan.bytes, "urn:epc:id:sgtin:0614141.812345.6789");
  const SizeReport report = workspaceReport(epc, singleSizeFor(epc), std::nullopt, std::nullopt);
  EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                      "The EPC pure-identity URI carries the GTIN and serial alone: the lot, expiry and "
                      "further AIs are not in the code."),
            report.warnings.end());
}

TEST(Gs1Scan, CombinedLabelCarriesTheSameAisInBothCodes) {
  const AppSettings combo = AppSettings{}.copyWith(
      {.mode = AppMode::combo,
       .twoDSymbology = Symbology::dataMatrix,
       .data = DataSourceInput{}.copyWith({.serial = "A(B)C", .lot = "L1", .expiry = "280200"})});
  const auto png = ExportActions::pngExport(combo);
  ASSERT_TRUE(png);
  const QImage image = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
  const test::Scan oneD = test::scan(image, ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(oneD.valid);
  EXPECT_EQ(oneD.symbologyIdentifier, "]C1");
  EXPECT_EQ(oneD.bytes, scannedGs1({{"01", "80614141123458"},
                                    {"17", "280200"},
                                    {"10", "L1"},
                                    {"21", "A(B)C"}}));
  const auto label = combinedLabelFor(combo);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->twoD.data, kBase + "/10/L1/21/A%28B%29C?17=280200");
}

TEST(Gs1Scan, PdfsCarryTheGs1SymbolsToo) {
  testing::TempDir dir;
  const DataCase& c = kDataCases[4];  // parentheses in the serial and the lot
  const AppSettings single = settingsFor(Symbology::qrCode, SgtinFormat::elementString, c);
  ASSERT_TRUE(ExportActions::exportPdfTo(single, singleSizeFor(single), dir.path() / "code.pdf"));
  const test::Scan code =
      test::scan(test::rasterisedPage(dir.path() / "code.pdf", 1, 300), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(code.valid);
  EXPECT_EQ(code.symbologyIdentifier, "]Q3");
  EXPECT_EQ(code.bytes, scannedGs1(c.elements));

  // A sheet draws its symbols as image masks: still GS1 QR Codes with every AI.
  const AppSettings sheet = single.copyWith({.mode = AppMode::twoDSerial, .batchCount = 2});
  ASSERT_TRUE(ExportActions::exportBatchPdfTo(sheet, dir.path() / "sheet.pdf"));
  const test::Scan cell =
      test::scan(test::rasterisedPage(dir.path() / "sheet.pdf", 1, 300), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(cell.valid);
  EXPECT_EQ(cell.symbologyIdentifier, "]Q3");
  EXPECT_TRUE(cell.bytes.starts_with("0180614141123458" "10L(1)\x1D" "2100")) << cell.bytes;
}

TEST(Gs1Scan, SvgsCarryTheGs1SymbolsToo) {
  testing::TempDir dir;
  const DataCase& c = kDataCases[4];
  const std::pair<Symbology, const char*> symbols[] = {
      {Symbology::qrCode, "]Q3"}, {Symbology::dataMatrix, "]d2"}, {Symbology::gs1_128, "]C1"}};
  for (const auto& [symbology, aim] : symbols) {
    SCOPED_TRACE(label(symbology));
    const AppSettings settings = settingsFor(symbology, SgtinFormat::elementString, c);
    const auto file = ExportActions::exportSvg(settings, singleSizeFor(settings));
    ASSERT_TRUE(file);
    testing::writeText(dir.path() / "code.svg", std::string(file->text()));
    ASSERT_EQ(testing::shell("rsvg-convert --dpi-x 600 --dpi-y 600 -b white -o " +
                             testing::quoted(dir.path() / "code.png") + " " +
                             testing::quoted(dir.path() / "code.svg")),
              0);
    QImage drawn(QString::fromStdString((dir.path() / "code.png").string()));
    // A 2D symbol is read from its square at the top (zxing-cpp 1.4 looks for a Data Matrix only
    // along the image's centre lines).
    if (is2D(symbology)) drawn = drawn.copy(0, 0, drawn.width(), drawn.width());
    const test::Scan scan = test::scan(drawn, formatOf(symbology));
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.symbologyIdentifier, aim);
    EXPECT_EQ(scan.bytes, scannedGs1(c.elements));
  }
}

}  // namespace
}  // namespace kelm
