// A logo at the largest safe side the sizer states leaves the symbol readable: QR Code versions 1
// to 40 sampled at every level and every Data Matrix size, painted in dots and read back with
// zxing-cpp.
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>
#include <vector>

#include "models/encode_config.h"
#include "render/dots/dot_pixels.h"
#include "render/dots/dot_symbol.h"
#include "sizing/sizer.h"
#include "support/dot_image.h"
#include "support/random_text.h"
#include "support/scan.h"
#include "symbols/datamatrix_capacity.h"
#include "symbols/qr_capacity.h"

namespace kelm {
namespace {

// Dark speckle at about module scale, with some light cells: every module under it reads as
// chance, the hardest logo for a decoder.
LogoPixels noiseLogo() {
  QImage logo(40, 40, QImage::Format_ARGB32);
  std::mt19937 random(7);
  for (int y = 0; y < logo.height(); ++y) {
    for (int x = 0; x < logo.width(); ++x)
      logo.setPixel(x, y, random() % 2 ? qRgb(0, 0, 0) : qRgb(90, 20, 20));
  }
  for (int y = 0; y < logo.height(); y += 3) {
    for (int x = (y / 3) % 2; x < logo.width(); x += 2)
      logo.setPixel(x, y, qRgb(255, 255, 255));
  }
  return testing::logoPixels(logo);
}

// Printable ASCII without digits, so every byte takes a codeword.
std::string payloadOf(int bytes) {
  return testing::randomText(bytes,
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/.-_:;!?*+=#&%");
}

struct LogoCase {
  Symbology symbology;
  QrEcLevel level;
  int bytes;  // fills the symbol of the case
  double dpi;
};

std::string nameOf(const LogoCase& c) {
  return std::string(label(c.symbology)) + " " + std::string(label(c.level)) + " " +
         std::to_string(c.bytes) + " bytes at " + std::to_string(static_cast<int>(c.dpi)) + " DPI";
}

std::vector<LogoCase> cases() {
  std::vector<LogoCase> list;
  for (QrEcLevel level : EnumValues<QrEcLevel>::all) {
    for (int version : {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 19, 24, 28, 33, 37, 40})
      list.push_back({Symbology::qrCode, level, QrCapacity::byteCapacity(version, level), 300});
    for (int version : {2, 7, 14})
      list.push_back({Symbology::qrCode, level, QrCapacity::byteCapacity(version, level), 600});
    for (int version : {3, 10, 40})
      list.push_back({Symbology::qrCode, level, QrCapacity::byteCapacity(version, level), 203});
  }
  for (const DmSize& size : DataMatrixCapacity::sizes())
    list.push_back({Symbology::dataMatrix, QrEcLevel::medium, size.byteCapacity(), 300});
  for (const DmSize& size : DataMatrixCapacity::sizes()) {
    if (size.size == 12 || size.size == 22) {
      list.push_back({Symbology::dataMatrix, QrEcLevel::medium, size.byteCapacity(), 600});
    }
    if (size.size == 40 || size.size == 88) {
      list.push_back({Symbology::dataMatrix, QrEcLevel::medium, size.byteCapacity(), 203});
    }
  }
  return list;
}

TEST(LogoBudget, ALogoAtTheStatedMaximumLeavesTheSymbolReadable) {
  const LogoPixels logo = noiseLogo();
  const auto font = testing::printFont();
  int withLogo = 0;
  for (const LogoCase& c : cases()) {
    const std::string payload = payloadOf(c.bytes);
    // The largest share a budget may give; a smaller share only shrinks the logo.
    EncodeConfig config{.symbology = c.symbology,
                        .data = payload,
                        .ecLevel = c.level,
                        .dpi = c.dpi,
                        .logoSideMm = 1.0,
                        .logoEcBudget = 1.0};
    const SizeResult size = Sizer::compute(config);
    ASSERT_TRUE(size.fits) << nameOf(c);
    ASSERT_TRUE(size.logo) << nameOf(c);
    if (size.logo->maxSafeMm <= 0) continue;  // no logo is safe on this symbol
    ++withLogo;
    config.logoSideMm = size.logo->maxSafeMm;
    EXPECT_TRUE(Sizer::compute(config).logo->withinBudget()) << nameOf(c);
    const auto format = c.symbology == Symbology::qrCode ? ZXing::BarcodeFormat::QRCode
                                                         : ZXing::BarcodeFormat::DataMatrix;
    const test::Scan scan =
        test::scan(dotImage(DotSymbol::scene(config, std::nullopt, font, 0, &logo)), format);
    EXPECT_TRUE(scan.valid && scan.bytes == payload)
        << nameOf(c) << " with a " << config.logoSideMm << " mm logo";
  }
  // Nearly every symbol takes a logo; only the smallest have no room for one.
  EXPECT_GT(withLogo, 100);
}

}  // namespace
}  // namespace kelm
