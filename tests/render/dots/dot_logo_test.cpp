// A logo set into a 2D symbol: its dead space cleared except for the symbol's fixed structure, its
// image thresholded dot by dot from the nearest pixel, kept in colour only when it has colour, and
// the symbol still read back by zxing-cpp.
#include "render/dots/dot_logo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "render/dots/dot_pixels.h"
#include "render/dots/dot_symbol.h"
#include "render/symbol_drawing.h"
#include "sizing/sizer.h"
#include "support/dot_image.h"
#include "support/scan.h"
#include "symbols/qr_structure.h"

namespace kelm {
namespace {

using testing::bilevelImage;
using testing::filledLogo;
using testing::logoPixels;
using testing::printFont;

bool bitAt(const std::vector<std::uint8_t>& bits, int pitch, int x, int y) {
  return (bits[static_cast<std::size_t>(y) * pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
}

// The dots whose centres lie in [from, to).
std::pair<int, int> dotsCovering(double from, double to) {
  return {static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
}

// Whether a pixel over white is darker than half grey, as a printer's threshold sees it: the
// luminance qGray weighs, computed here from the pixel alone.
bool darkerThanHalf(QRgb pixel) {
  const auto over = [&](int channel) {
    return (channel * qAlpha(pixel) + 255 * (255 - qAlpha(pixel)) + 127) / 255;
  };
  return qGray(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel))) < 128;
}

const std::string kLink = "https://id.gs1.org/01/80614141123458/21/6789";

TEST(DotLogo, ThresholdIsHalfGreyOverWhite) {
  struct Case {
    QRgb pixel;
    bool black;
  };
  const Case cases[] = {
      {qRgba(0, 0, 0, 255), true},       {qRgba(255, 255, 255, 255), false},
      {qRgba(127, 127, 127, 255), true}, {qRgba(128, 128, 128, 255), false},
      {qRgba(255, 0, 0, 255), true},     {qRgba(255, 255, 0, 255), false},
      {qRgba(0, 0, 255, 255), true},     {qRgba(0, 255, 0, 255), true},
      {qRgba(0, 255, 8, 255), false},    {qRgba(0, 0, 0, 0), false},
      {qRgba(0, 0, 0, 128), true},       {qRgba(0, 0, 0, 127), false},
      {qRgba(200, 30, 30, 255), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixel));
    EXPECT_EQ(darkerThanHalf(c.pixel), c.black);
    EXPECT_EQ(printsBlack(qRed(c.pixel), qGreen(c.pixel), qBlue(c.pixel), qAlpha(c.pixel)),
              c.black);
  }
}

// The dead space is the logo's square and one module around it; every dot of it turns white but
// those of finder, separator, timing, format, version and alignment modules.
TEST(DotLogo, TheDeadSpaceSparesEveryQrFunctionModule) {
  struct Case {
    std::string payload;
    double dpi;
    double sideDots;
  };
  const Case cases[] = {
      {kLink, 300, 60},                    // version 4
      {std::string(300, 'k'), 300, 150},   // version 10: version information, six alignments
      {std::string(300, 'k'), 600, 2000},  // the whole image
      {kLink, 203, 33.3},                  // a side ending between dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.payload.size()) + " bytes at " + std::to_string(c.dpi));
    const EncodeConfig config{
        .data = c.payload, .dpi = c.dpi, .logoSideMm = c.sideDots / c.dpi * 25.4};
    const SymbolDrawing drawing = drawSymbol(config);
    ASSERT_TRUE(drawing.qrVersion);
    const QrStructure structure(*drawing.qrVersion);
    const auto logo = DotLogo::make(config, drawing, nullptr);
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->colour);

    const double side = static_cast<double>(drawing.width);
    const double module = static_cast<double>(drawing.moduleDots);
    const auto [from, to] = dotsCovering(std::max(0.0, side / 2 - c.sideDots / 2 - module),
                                         std::min(side, side / 2 + c.sideDots / 2 + module));
    EXPECT_EQ(logo->area, (DotRect{from, from, to, to}));
    int spared = 0;
    for (int y = logo->area.top; y < logo->area.bottom; ++y) {
      for (int x = logo->area.left; x < logo->area.right; ++x) {
        const int row = static_cast<int>(std::floor((y - drawing.quiet) / module));
        const int column = static_cast<int>(std::floor((x - drawing.quiet) / module));
        const bool inSymbol =
            row >= 0 && column >= 0 && row < structure.size() && column < structure.size();
        const bool function = inSymbol && structure.isFunction(row, column);
        const int i = x - logo->area.left, j = y - logo->area.top;
        ASSERT_EQ(bitAt(logo->whiten, logo->pitch, i, j), !function) << x << "," << y;
        ASSERT_FALSE(bitAt(logo->ink, logo->pitch, i, j)) << "no image, no ink";
        spared += function;
      }
    }
    if (c.sideDots > side) {
      // Every function module survives.
      int functionModules = 0;
      for (int row = 0; row < structure.size(); ++row)
        for (int column = 0; column < structure.size(); ++column)
          functionModules += structure.isFunction(row, column);
      EXPECT_EQ(spared, functionModules * static_cast<int>(module * module));
    }
  }
}

// A 4 × 4 logo over a 48-dot square: each pixel covers 12 × 12 dots and prints black exactly where
// it is darker than half grey over white.
TEST(DotLogo, TheImageIsStretchedOverItsSquareAndThresholded) {
  const QRgb pixels[16] = {
      qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(128, 128, 128),
      qRgb(255, 0, 0),   qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(0, 255, 0),
      qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 127), qRgb(200, 30, 30),
      qRgb(20, 40, 160), qRgb(250, 250, 250), qRgb(10, 10, 10),    qRgba(255, 0, 0, 200),
  };
  QImage image(4, 4, QImage::Format_ARGB32);
  for (int i = 0; i < 16; ++i)
    image.setPixel(i % 4, i / 4, pixels[i]);
  const LogoPixels logo = logoPixels(image);

  const EncodeConfig config{.data = kLink, .logoSideMm = 48.0 / 300 * 25.4};
  const SymbolDrawing drawing = drawSymbol(config);
  ASSERT_EQ(drawing.width, 246);
  const auto dotLogo = DotLogo::make(config, drawing, &logo);
  ASSERT_TRUE(dotLogo);
  ASSERT_TRUE(dotLogo->colour);
  const int square = 123 - 24;  // the square's first dot
  const int width = dotLogo->area.right - dotLogo->area.left;
  int inked = 0;
  for (int y = square; y < square + 48; ++y) {
    for (int x = square; x < square + 48; ++x) {
      const QRgb pixel = pixels[(y - square) / 12 * 4 + (x - square) / 12];
      const int i = x - dotLogo->area.left, j = y - dotLogo->area.top;
      ASSERT_TRUE(bitAt(dotLogo->whiten, dotLogo->pitch, i, j)) << x << "," << y;
      ASSERT_EQ(bitAt(dotLogo->ink, dotLogo->pitch, i, j), darkerThanHalf(pixel)) << x << "," << y;
      inked += darkerThanHalf(pixel);
      // The colour kept is the pixel over white.
      const std::uint32_t kept = (*dotLogo->colour)[static_cast<std::size_t>(j) * width + i];
      const auto over = [&](int channel) {
        return (channel * qAlpha(pixel) + 255 * (255 - qAlpha(pixel)) + 127) / 255;
      };
      ASSERT_EQ(kept, qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel))))
          << x << "," << y;
    }
  }
  EXPECT_EQ(inked, 10 * 144);
  // The module of margin around the square is white, with no colour over it.
  for (int x = dotLogo->area.left; x < dotLogo->area.right; ++x) {
    const int i = x - dotLogo->area.left;
    EXPECT_FALSE(bitAt(dotLogo->ink, dotLogo->pitch, i, 0));
    EXPECT_EQ((*dotLogo->colour)[static_cast<std::size_t>(i)] >> 24, 0u);
  }
}

TEST(DotLogo, OnlyAColourImageIsKeptInColour) {
  struct Case {
    const char* name;
    QColor colour;
    bool keepsColour;
  };
  const Case cases[] = {
      {"black", QColor(0, 0, 0), false},
      {"mid grey", QColor(90, 90, 90), false},
      {"translucent black", QColor(0, 0, 0, 100), false},
      {"red", QColor(200, 30, 30), true},
      {"translucent blue", QColor(0, 0, 255, 100), true},
  };
  const EncodeConfig config{.data = kLink, .logoSideMm = 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LogoPixels logo = filledLogo(10, 10, c.colour);
    const DotScene scene = DotSymbol::scene(config, std::nullopt, printFont(), 0, &logo);
    EXPECT_EQ(scene.hasColour(), c.keepsColour);
    const QImage shown = dotImage(scene);
    const QImage dots = bilevelImage(scene);
    const QRgb centre = shown.pixel(123, 123);
    if (c.keepsColour) {
      const int alpha = c.colour.alpha();
      const auto over = [&](int channel) {
        return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
      };
      EXPECT_EQ(centre, qRgb(over(c.colour.red()), over(c.colour.green()), over(c.colour.blue())));
    } else {
      EXPECT_EQ(shown, dots);
    }
    EXPECT_EQ(dots.pixel(123, 123),
              darkerThanHalf(c.colour.rgba()) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  }
}

// At high error correction, a colour logo at the largest safe side leaves the code readable, in
// colour as the PNG shows it and thresholded as a printer prints it.
TEST(DotLogo, AHighCorrectionCodeStillDecodes) {
  QImage image(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      image.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(200, 30, 30) : qRgba(20, 40, 160, 180));
  const LogoPixels logo = logoPixels(image);
  for (const double dpi : {203.0, 300.0, 600.0}) {
    SCOPED_TRACE(dpi);
    EncodeConfig config{.data = kLink, .ecLevel = QrEcLevel::high, .dpi = dpi, .logoSideMm = 1};
    const SizeResult size = Sizer::compute(config);
    ASSERT_TRUE(size.logo && size.logo->allowsLogo());
    config.logoSideMm = size.logo->maxSafeMm;
    const DotScene scene = DotSymbol::scene(config, std::nullopt, printFont(), 0, &logo);
    ASSERT_TRUE(scene.hasColour());
    for (const QImage& picture : {dotImage(scene), bilevelImage(scene)}) {
      const test::Scan scan = test::scan(picture, ZXing::BarcodeFormat::QRCode);
      ASSERT_TRUE(scan.valid) << config.logoSideMm << " mm";
      EXPECT_EQ(scan.bytes, kLink);
      EXPECT_EQ(scan.ecLevel, "H");
    }
  }
}

TEST(DotLogo, ASideThatIsNoNumberIsRefused) {
  EncodeConfig config{.data = kLink, .logoSideMm = 5};
  const SymbolDrawing drawing = drawSymbol(config);
  config.logoSideMm = std::numeric_limits<double>::infinity();
  EXPECT_THROW(DotLogo::make(config, drawing, nullptr), RenderError);
}

}  // namespace
}  // namespace kelm
