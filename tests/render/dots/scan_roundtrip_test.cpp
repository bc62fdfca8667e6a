// What we print must scan back to exactly what the user typed: the dot painter's rasters read
// back with zxing-cpp.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "models/encode_config.h"
#include "render/dots/dot_pixels.h"
#include "render/dots/dot_symbol.h"
#include "sizing/sizer.h"
#include "support/dot_image.h"
#include "support/scan.h"

namespace kelm {
namespace {

using test::scan;

// Paints the scene for the config with the test print font and converts it into an image for the
// decoder. The logo pointer defaults to null, which the plain round trips use.
QImage render(const EncodeConfig& config, const LogoPixels* logo = nullptr) {
  return dotImage(DotSymbol::scene(config, std::nullopt, testing::printFont(), 0, logo));
}

// One payload, the symbology that encodes it, and the zxing-cpp format the scan must report it as.
// Every case is run at three resolutions.
struct ScanCase {
  Symbology symbology;
  std::string payload;
  ZXing::BarcodeFormat format;
};

// The payloads cover what each encoder must keep byte for byte: a GS1 Digital Link URL, UTF-8 text
// beyond Latin-1, a bracketed element string that must come back as plain text with its brackets,
// an all-digit Code 128 string, Code 39 punctuation, and EAN-13 and UPC-A numbers that carry their
// own valid check digit.
const ScanCase kScanCases[] = {
    {Symbology::qrCode, "https://id.gs1.org/01/80614141123458/21/6789",
     ZXing::BarcodeFormat::QRCode},
    {Symbology::qrCode, "Grüße, 東京 — ok", ZXing::BarcodeFormat::QRCode},
    {Symbology::dataMatrix, "(01)80614141123458(21)6789", ZXing::BarcodeFormat::DataMatrix},
    {Symbology::dataMatrix, "urn:epc:tag:sgtin-96:1.0614141.812345.6789",
     ZXing::BarcodeFormat::DataMatrix},
    {Symbology::code128, "Kelm-128 test/42", ZXing::BarcodeFormat::Code128},
    {Symbology::code128, "0123456789012", ZXing::BarcodeFormat::Code128},
    {Symbology::code39, "KELM-39 $/+%.", ZXing::BarcodeFormat::Code39},
    {Symbology::ean13, "4006381333931", ZXing::BarcodeFormat::EAN13},
    {Symbology::upcA, "036000291452", ZXing::BarcodeFormat::UPCA},
};

// The parameter is a case and a DPI. Combine pairs every case with 203, 300 and 600 dpi.
class ScanRoundTrip : public ::testing::TestWithParam<std::tuple<ScanCase, double>> {};

TEST_P(ScanRoundTrip, DecodesToThePayload) {
  const auto& [c, dpi] = GetParam();
  // Only symbology, data and dpi are set; every other field keeps its default.
  EncodeConfig config{.symbology = c.symbology, .data = c.payload, .dpi = dpi};
  const QImage image = render(config);
  const auto result = scan(image, c.format);
  ASSERT_TRUE(result.valid) << c.payload << " at " << dpi << " dpi";
  // The scan is compared as raw bytes, so UTF-8 text and every punctuation mark must survive
  // encoding exactly.
  EXPECT_EQ(result.bytes, c.payload);
}

// Combine varies the DPI fastest, so info.index / 3 recovers the case: index 7 is case 2 at 300
// dpi. The DPI is cut to an integer so that the name holds only letters, digits and underscores.
std::string scanCaseName(const ::testing::TestParamInfo<ScanRoundTrip::ParamType>& info) {
  const ScanCase& c = std::get<0>(info.param);
  return std::string(enumName(c.symbology)) + "_case" + std::to_string(info.index / 3) + "_" +
         std::to_string(static_cast<int>(std::get<1>(info.param))) + "dpi";
}

INSTANTIATE_TEST_SUITE_P(EverySymbology, ScanRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kScanCases),
                                            ::testing::Values(203.0, 300.0, 600.0)),
                         scanCaseName);

// The bracketed AIs become element data in a Code 128 symbol. The decoder reports them as GS1,
// with the ]C1 identifier and the GS1 content type.
TEST(ScanRoundTrip, Gs1_128ReadsAsGs1WithItsAis) {
  for (double dpi : {203.0, 300.0, 600.0}) {
    EncodeConfig config{
        .symbology = Symbology::gs1_128, .data = "(01)80614141123458(21)6789", .dpi = dpi};
    const auto result = scan(render(config), ZXing::BarcodeFormat::Code128);
    ASSERT_TRUE(result.valid) << dpi;
    EXPECT_EQ(result.symbologyIdentifier, "]C1");
    EXPECT_EQ(result.contentType, ZXing::ContentType::GS1);
    // (01) has a fixed length, so (21) follows it directly.
    EXPECT_EQ(result.bytes, "0180614141123458216789");
  }
}

// (10) has a variable length, so a GS separator (byte 0x1D) ends its value before (21). No dpi is
// set here, so the default is used.
TEST(ScanRoundTrip, Gs1_128SeparatesAVariableLengthAi) {
  EncodeConfig config{.symbology = Symbology::gs1_128,
                      .data = "(01)80614141123458(10)ABC123(21)6789"};
  const auto result = scan(render(config), ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.symbologyIdentifier, "]C1");
  EXPECT_EQ(result.bytes,
            "0180614141123458"
            "10ABC123\x1D"
            "216789");
}

TEST(ScanRoundTrip, TheLargestQrDecodes) {
  std::string payload;
  // Appends counters until the text reaches 2953 bytes, the byte capacity of a version 40 QR Code
  // at level L. It is then trimmed to exactly that length, so only the largest symbol can hold it.
  for (int i = 0; payload.size() < 2953; ++i)
    payload += std::to_string(i) + "/Kelm;";
  payload.resize(2953);
  EncodeConfig config{.data = payload, .ecLevel = QrEcLevel::low, .dpi = 600};
  const QImage image = render(config);
  // Version 40 has 177 modules a side, plus a quiet zone of 4 on each side. At 600 dpi this
  // expects 12 dots per module, so 12 × 185 = 2220 dots.
  EXPECT_EQ(image.width(), 12 * (177 + 8));
  const auto result = scan(image, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.bytes, payload);
}

TEST(ScanRoundTrip, QrCarriesTheChosenErrorCorrectionLevel) {
  const std::pair<QrEcLevel, const char*> levels[] = {{QrEcLevel::low, "L"},
                                                      {QrEcLevel::medium, "M"},
                                                      {QrEcLevel::quartile, "Q"},
                                                      {QrEcLevel::high, "H"}};
  for (const auto& [level, name] : levels) {
    // A short payload leaves room that an encoder could fill by raising the level on its own.
    EncodeConfig config{.symbology = Symbology::qrCode, .data = "Kelm", .ecLevel = level};
    const auto result = scan(render(config), ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(result.valid);
    // The decoder reports the level as a letter, so a mismatch shows the printed level differs
    // from the requested one.
    EXPECT_EQ(result.ecLevel, name);
  }
}

// A logo with detail in it, as users bring: stripes and a disc in colour, some of it transparent.
LogoPixels sampleLogo() {
  // A 64 × 48 image, so the logo is not square. It has blue stripes 4 px wide every 8 px, under a
  // red ellipse, with the rest left transparent.
  QImage logo(64, 48, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  for (int x = 0; x < 64; x += 8)
    painter.fillRect(x, 0, 4, 48, QColor(20, 40, 160));
  painter.setBrush(QColor(200, 30, 30));
  painter.drawEllipse(12, 6, 40, 36);
  painter.end();
  return testing::logoPixels(logo);
}

struct LogoCase {
  Symbology symbology;
  QrEcLevel level;
  std::string payload;
};

class LogoScan : public ::testing::TestWithParam<LogoCase> {};

// Half the largest safe side, a quarter of the budgeted area. Right at the budget the symbols do
// not all decode: the one-module white margin and the codewords the logo only grazes cost more
// than the area share the budget counts.
TEST_P(LogoScan, ALogoWellWithinTheBudgetStillDecodes) {
  const LogoCase& c = GetParam();
  const auto format = c.symbology == Symbology::qrCode ? ZXing::BarcodeFormat::QRCode
                                                       : ZXing::BarcodeFormat::DataMatrix;
  const LogoPixels logo = sampleLogo();
  for (double dpi : {203.0, 300.0, 600.0}) {
    EncodeConfig config{.symbology = c.symbology,
                        .data = c.payload,
                        .ecLevel = c.level,
                        .dpi = dpi,
                        .logoSideMm = 1.0};
    const SizeResult size = Sizer::compute(config);
    ASSERT_TRUE(size.logo.has_value());
    // Symbols on which the sizer allows no logo are skipped rather than failed.
    if (!size.logo->allowsLogo()) continue;  // no logo is safe on this symbol
    config.logoSideMm = size.logo->maxSafeMm / 2;
    // Halving the side quarters the area, so this assertion fails only if the sizer's own maximum
    // breaks its budget.
    ASSERT_TRUE(Sizer::compute(config).logo->withinBudget());

    // In colour as the PNG shows it, and thresholded as a printer prints it.
    const DotScene scene = DotSymbol::scene(config, std::nullopt, testing::printFont(), 0, &logo);
    for (const QImage& image : {dotImage(scene), testing::bilevelImage(scene)}) {
      const auto result = scan(image, format);
      ASSERT_TRUE(result.valid) << config.logoSideMm << " mm logo at " << dpi << " dpi";
      EXPECT_EQ(result.bytes, c.payload);
    }
  }
}

// The 300-byte and 200-byte payloads fill larger symbols, so the test does not cover only the
// small symbols that a URL fills.
INSTANTIATE_TEST_SUITE_P(
    QrAndDataMatrix, LogoScan,
    ::testing::Values(
        LogoCase{Symbology::qrCode, QrEcLevel::low, "https://id.gs1.org/01/80614141123458/21/6789"},
        LogoCase{Symbology::qrCode, QrEcLevel::medium,
                 "https://id.gs1.org/01/80614141123458/21/6789"},
        LogoCase{Symbology::qrCode, QrEcLevel::quartile, std::string(300, 'k')},
        LogoCase{Symbology::qrCode, QrEcLevel::high,
                 "https://id.gs1.org/01/80614141123458/21/6789"},
        LogoCase{Symbology::dataMatrix, QrEcLevel::medium, "(01)80614141123458(21)6789"},
        LogoCase{Symbology::dataMatrix, QrEcLevel::medium, std::string(200, 'x')}),
    [](const ::testing::TestParamInfo<LogoCase>& info) {
      // The name joins the symbology, the level label and the payload length. Data Matrix cases
      // carry a level too, which is medium in every case here.
      return std::string(enumName(info.param.symbology)) + "_" +
             std::string(label(info.param.level)) + "_" +
             std::to_string(info.param.payload.size()) + "bytes";
    });

}  // namespace
}  // namespace kelm
