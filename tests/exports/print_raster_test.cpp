// The print rasters: their rulers measure true on the dot grid, and a text the print faces cannot
// show is refused, never printed as empty boxes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "exports/dot_exports.h"
#include "render/dots/dot_symbol.h"
#include "render/ruler_layout.h"

namespace kelm {
namespace {

using Bytes = std::vector<unsigned char>;

QImage decoded(const Bytes& png) {
  QImage image;
  EXPECT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  return image.convertToFormat(QImage::Format_RGB32);
}

// Centres of the dark runs along a row (horizontal) or a column.
std::vector<double> runCentres(const QImage& image, int line, bool horizontal, int from, int to) {
  std::vector<double> centres;
  int start = -1;
  for (int i = from; i <= to; ++i) {
    const bool dark = i < to && qGray(horizontal ? image.pixel(i, line) : image.pixel(line, i)) < 128;
    if (dark && start < 0) start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i) / 2.0);
      start = -1;
    }
  }
  return centres;
}

// Every millimetre tick of both rulers lies within half a dot of its true place, over the whole
// length, at the resolutions label printers have: 1 mm is dpi / 25.4 dots, never rounded per tick
// so that errors add up. A tick stands on the dot nearest its place, as the zero tick stands on
// dot 0 (its left edge at the image's edge): a tick's run starts within half a dot of it.
TEST(PrintRaster, RulerTicksFallOnEveryMillimetre) {
  for (const double dpi : {152.0, 203.2, 300.0, 600.0}) {
    SCOPED_TRACE(dpi);
    const AppSettings settings = AppSettings{}.copyWith({.dpi = dpi});
    const QImage image = decoded(*DotExports::png(settings));
    const int band = rulerBandDots(dpi);
    const int width = image.width() - band;
    const int height = image.height() - band;
    const double mm = dpi / 25.4;
    // 0.2 mm into the band: every millimetre tick crosses it, no label does.
    const int across = height + static_cast<int>(0.2 * mm);
    const std::vector<double> below = runCentres(image, across, true, 0, width);
    const std::vector<double> right =
        runCentres(image, width + static_cast<int>(0.2 * mm), false, 0, height);
    for (const auto* ticks : {&below, &right}) {
      // The zero tick is cut in half by the image's edge; the others stand whole.
      ASSERT_GE(ticks->size(), 10u);
      for (std::size_t i = 1; i < ticks->size(); ++i)
        EXPECT_NEAR((*ticks)[i] - 0.5, i * mm, 0.5) << "tick " << i;
    }
    EXPECT_EQ(below.size(), static_cast<std::size_t>(std::floor(width / mm)) + 1);
  }
}

// Han, Kana, Hangul and emoji print from the fallback faces in the dot raster itself; a character
// no face has is refused in every raster, naming it, rather than printed as an empty box.
TEST(PrintRaster, CaptionsBeyondTheMonospacedFacePrintFromFallbackFacesOrAreRefused) {
  const AppSettings settings = AppSettings{}.copyWith(
      {.data = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = "漢字 42"})});
  const std::optional<std::vector<unsigned char>> png = DotExports::png(settings);
  ASSERT_TRUE(png);
  EXPECT_EQ((*png)[24], 1);  // bit depth
  EXPECT_EQ((*png)[25], 0);  // grey
  EXPECT_TRUE(DotExports::graphicZpl(settings));
  const AppSettings unassigned = settings.copyWith(
      {.data = settings.data.copyWith({.rawText = "AB \u0378"})});
  const auto refusal = [](const auto& exportIt) {
    try {
      exportIt();
    } catch (const UnshowableCharacterError& e) {
      return std::string(e.what());
    }
    return std::string("printed");
  };
  EXPECT_EQ(refusal([&] { DotExports::png(unassigned); }),
            "The caption has U+0378, which no print font can show.");
  EXPECT_EQ(refusal([&] { DotExports::graphicZpl(unassigned); }),
            "The caption has U+0378, which no print font can show.");
}

}  // namespace
}  // namespace kelm
