// Rulers are checked by their dots: sizes, where ink lies, and how many dots a tick carries.
#include "render/dots/dot_ruler.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "render/dots/dot_pixels.h"
#include "render/render_error.h"
#include "render/ruler_layout.h"

namespace kelm {
namespace {

using testing::printFont;

double dotsPerMm(double dpi) {
  return dpi / 25.4;
}

bool dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 128;
}

// The scene's dots painted `bandRows` rows at a time.
QImage paintedInBands(const DotScene& scene, int bandRows) {
  QImage image(scene.width(), scene.height(), QImage::Format_RGB32);
  scene.paintBands(
      [&](const DotBand& band) {
        for (int y = band.top(); y < band.top() + band.rows(); ++y) {
          const std::uint8_t* bits = band.row(y);
          for (int x = 0; x < scene.width(); ++x)
            image.setPixel(x, y, (bits[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000 : 0xFFFFFFFF);
        }
      },
      bandRows);
  return image;
}

// A width × height image with the rulers around it, its content painted by `content`.
DotScene framedScene(int width, int height, double dpi, DotScene::Paint content = {}) {
  const int band = rulerBandDots(dpi);
  DotScene scene(width + band, height + band);
  if (content) {
    const DotRect area{0, 0, width, height};
    scene.add(area, area, std::move(content));
  }
  DotRuler::addTo(scene, width, height, dpi, printFont());
  return scene;
}

QImage framed(int width, int height, double dpi) {
  return testing::bilevelImage(framedScene(width, height, dpi));
}

int lengthDots(double lengthMm, double dpi) {
  return static_cast<int>(std::ceil(lengthMm * dotsPerMm(dpi) - 1e-9));
}

// The scale below an image lengthMm wide (rounded up to whole dots), cut out of its frame.
QImage horizontal(double lengthMm, double dpi) {
  const int band = rulerBandDots(dpi);
  const int length = lengthDots(lengthMm, dpi);
  return framed(length, 3, dpi).copy(0, 3, length, band);
}

QImage vertical(double lengthMm, double dpi) {
  const int band = rulerBandDots(dpi);
  const int length = lengthDots(lengthMm, dpi);
  return framed(3, length, dpi).copy(3, 0, band, length);
}

QImage vernier(double dpi) {
  const int band = rulerBandDots(dpi);
  return framed(3, 3, dpi).copy(3, 3, band, band);
}

// Runs of dark dots along a row (horizontal) or a column: one run per tick.
int darkRuns(const QImage& image, int index, bool alongRow) {
  const int length = alongRow ? image.width() : image.height();
  int runs = 0;
  bool inRun = false;
  for (int i = 0; i < length; ++i) {
    const bool isDark = alongRow ? dark(image, i, index) : dark(image, index, i);
    runs += isDark && !inRun;
    inRun = isDark;
  }
  return runs;
}

bool hasInk(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (dark(image, x, y)) return true;
    }
  }
  return false;
}

// The rectangle of dots from mm (x0, y0) to mm (x1, y1) at dots per millimetre c, shrunk to the
// dots that lie wholly inside.
QRect mmArea(double x0, double y0, double x1, double y1, double c) {
  const int left = static_cast<int>(std::ceil(x0 * c));
  const int top = static_cast<int>(std::ceil(y0 * c));
  const int right = static_cast<int>(std::floor(x1 * c)) - 1;
  const int bottom = static_cast<int>(std::floor(y1 * c)) - 1;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool patternDot(int x, int y) {
  return ((x / 6) * 7 + (y / 6) * 3) % 5 == 0;
}

// Paints the pattern dot by dot over the rows the band holds.
void paintPattern(DotBand& band) {
  const DotRect visible = band.visible();
  for (int y = visible.top; y < visible.bottom; ++y) {
    for (int x = visible.left; x < visible.right; ++x) {
      if (patternDot(x, y)) band.fill({x, y, x + 1, y + 1});
    }
  }
}

TEST(DotRuler, TheBandIsThirteenMillimetresInWholeDots) {
  struct Case {
    double dpi;
    int band;
  };
  const Case cases[] = {{300, 154}, {72, 37}, {203, 104}, {600, 307}, {1200, 614}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(rulerBandDots(c.dpi), c.band);
    const DotScene scene = framedScene(50, 20, c.dpi);
    EXPECT_EQ(scene.width(), 50 + c.band);
    EXPECT_EQ(scene.height(), 20 + c.band);
  }
}

TEST(DotRuler, StrokesAreClampedBetweenPointSixAndSixDots) {
  struct Case {
    double dpi;
    double widthMm;
    double dots;
  };
  const Case cases[] = {
      {300, 0.12, 1.4173228},  {300, 0.18, 2.1259843},
      {300, 0.2, 2.3622047},   {72, 0.12, 0.6},  // 0.34 raised
      {1200, 0.18, 6},                           // 8.5 capped
      {1200, 0.12, 5.6692913},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(rulerStrokeDots(c.dpi, c.widthMm), c.dots, 1e-6) << c.dpi << " " << c.widthMm;
  }
}

// Across a tick, the dots inked are those whose centres the stroke covers, never fewer than one:
// the painted width, clamp included, on the dot grid.
TEST(DotRuler, TicksCarryTheirStrokeWidth) {
  struct Case {
    double dpi;
    int tickMm;
    double widthDots;
  };
  const Case cases[] = {
      {300, 7, 1.4173}, {300, 10, 2.1260}, {1200, 7, 5.6693}, {1200, 10, 6.0},  // thick 8.5 capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, tick " + std::to_string(c.tickMm));
    const double mm = dotsPerMm(c.dpi);
    const QImage ruler = horizontal(20, c.dpi);
    const int row = static_cast<int>(0.2 * mm);  // above every label, within every tick
    const double centre = c.tickMm * mm;
    int inked = 0;
    int first = -1;
    for (int x = static_cast<int>(centre - mm / 2); x <= static_cast<int>(centre + mm / 2); ++x) {
      if (!dark(ruler, x, row)) continue;
      if (first < 0) first = x;
      ++inked;
    }
    // The stroke stands on the dot nearest the tick's place, its width the dots whose centres it
    // covers about that dot's centre, never less than one.
    const double onDot = std::floor(centre + 0.5) + 0.5;
    const int from = static_cast<int>(std::floor(onDot - c.widthDots / 2 + 0.5));
    const int to = static_cast<int>(std::floor(onDot + c.widthDots / 2 + 0.5));
    if (to > from) {
      EXPECT_EQ(inked, to - from);
      EXPECT_EQ(first, from);
    } else {
      EXPECT_EQ(inked, 1);
      EXPECT_EQ(first, static_cast<int>(std::floor(centre + 0.5)));
    }
  }
}

TEST(DotRuler, ScalesHaveOneTickPerMillimetreAndSixteenth) {
  struct Case {
    double lengthMm;
    double dpi;
    int millimetreTicks;
    int sixteenthTicks;
  };
  const Case cases[] = {
      {50, 300, 51, 32},                  // 0 to 50 mm, 0 to 31/16 inch
      {100 / dotsPerMm(300), 300, 9, 6},  // 100 dots: 0 to 8 mm, 0 to 5/16 inch
      {25.4, 600, 26, 17},                // one inch: 0 to 25 mm, 0 to 16/16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lengthMm) + " mm at " + std::to_string(c.dpi));
    const double mm = dotsPerMm(c.dpi);
    const int band = rulerBandDots(c.dpi);
    const QImage across = horizontal(c.lengthMm, c.dpi);
    EXPECT_EQ(darkRuns(across, static_cast<int>(0.2 * mm), true), c.millimetreTicks);
    EXPECT_EQ(darkRuns(across, band - 1, true), c.sixteenthTicks);
    const QImage down = vertical(c.lengthMm, c.dpi);
    EXPECT_EQ(darkRuns(down, static_cast<int>(0.2 * mm), false), c.millimetreTicks);
    EXPECT_EQ(darkRuns(down, band - 1, false), c.sixteenthTicks);
  }
}

// The zero tick sits on the image's edge: half of its stroke is cut off, the other half is drawn,
// 3.6 mm long from each outer edge of the band and absent in between.
TEST(DotRuler, TheZeroTickIsDrawnOnBothScales) {
  for (double dpi : {300.0, 600.0}) {
    SCOPED_TRACE(dpi);
    const double mm = dotsPerMm(dpi);
    const int band = rulerBandDots(dpi);
    const int tickEnd = static_cast<int>(3.6 * mm);
    const QImage across = horizontal(30, dpi);
    const QImage down = vertical(30, dpi);
    for (int d : {0, tickEnd - 2, band - tickEnd + 1, band - 1}) {
      EXPECT_TRUE(dark(across, 0, d)) << "column 0, row " << d;
      EXPECT_TRUE(dark(down, d, 0)) << "row 0, column " << d;
    }
    for (int d : {tickEnd + 2, band / 2, band - tickEnd - 2}) {
      EXPECT_FALSE(dark(across, 0, d)) << "column 0, row " << d;
      EXPECT_FALSE(dark(down, d, 0)) << "row 0, column " << d;
    }
  }
}

// The labels are DejaVu Sans Mono, 2.4 mm in dots, hung from their top-left corner: the flat
// digit "1" is 0.729 em high and stands on the baseline, 0.928 em below the label's top.
TEST(DotRuler, LabelsAreTwoPointFourMillimetreMonospace) {
  for (double dpi : {300.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    const double mm = dotsPerMm(dpi);
    const double em = 2.4 * mm;
    const QImage ruler = horizontal(20, dpi);
    // The "1" of the label "10" takes the 1.44 mm from 11 mm; the columns of the 11 and 12 mm
    // ticks, which cross its top, are left out.
    const QRect box = mmArea(11, 0.3, 12.4, 6, mm);
    int top = box.bottom();
    int bottom = box.top();
    for (int x = box.left(); x <= box.right(); ++x) {
      if (std::abs(x / mm - std::round(x / mm)) < 0.2) continue;
      for (int y = box.top(); y <= box.bottom(); ++y) {
        if (dark(ruler, x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_NEAR(bottom + 1, 0.4 * mm + 0.928 * em, 1.5) << "baseline";
    EXPECT_NEAR(bottom + 1 - top, 0.729 * em, 1.5) << "digit height";
  }
}

// The unit labels are drawn even on a ruler too short for any number; a number is drawn only
// where it fits whole (a cut "1" of "10" reads as a stroke).
TEST(DotRuler, LabelsAppearWhereTheyFitWhole) {
  const double dpi = 300;
  const double mm = dotsPerMm(dpi);
  const int band = rulerBandDots(dpi);
  const double top = band / mm;  // the band's depth in mm
  struct Case {
    double lengthMm;
    bool ten;
    bool oneInch;
  };
  // "10" spans 11 to 13.9 mm; 1" spans 26.4 to 29.3 mm.
  const Case cases[] = {{100 / mm, false, false},
                        {13, false, false},
                        {14.5, true, false},
                        {28, true, false},
                        {30, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lengthMm);
    const QImage ruler = horizontal(c.lengthMm, dpi);
    EXPECT_TRUE(hasInk(ruler, mmArea(0.6, 1.4, 3.4, 3.2, mm))) << "mm";
    EXPECT_TRUE(hasInk(ruler, mmArea(0.6, top - 3.2, 3.4, top - 1.2, mm))) << "in";
    EXPECT_EQ(hasInk(ruler, mmArea(11.1, 1.4, c.lengthMm, 3.2, mm)), c.ten) << "10";
    EXPECT_EQ(hasInk(ruler, mmArea(26.5, top - 3.2, c.lengthMm, top - 2, mm)), c.oneInch) << "1\"";
  }
}

// The vernier's title would run 19 mm in a 13 mm square; on two lines nothing touches the
// square's right or bottom edge.
TEST(DotRuler, TheVernierFitsItsSquare) {
  for (double dpi : {203.0, 300.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    const QImage square = vernier(dpi);
    const int side = square.width();
    EXPECT_FALSE(hasInk(square, QRect(side - 2, 0, 2, side)));
    EXPECT_FALSE(hasInk(square, QRect(0, side - 2, side, 2)));
    const double mm = dotsPerMm(dpi);
    EXPECT_TRUE(hasInk(square, mmArea(1, 6.6, 9, 9, mm))) << "vernier";
    EXPECT_TRUE(hasInk(square, mmArea(1, 9.4, 6, 11.8, mm))) << "0.1mm";
  }
}

// The rulers surround the image without touching a dot of it, and each stays in its own band:
// the scale below an image is the scale below any image as wide, the one to its right the one
// beside any image as high, and the vernier the same everywhere, as a label cut at the end of a
// 246-dot ruler would otherwise spill into the vernier's corner. Painted a band of rows at a time
// or whole, the dots are the same.
TEST(DotRuler, TheRulersSurroundTheImageUnchanged) {
  struct Case {
    int width;
    int height;
    double dpi;
  };
  const Case cases[] = {{246, 246, 300}, {702, 348, 300}, {100, 37, 300}, {60, 900, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height));
    const int band = rulerBandDots(c.dpi);
    const DotScene scene = framedScene(c.width, c.height, c.dpi, paintPattern);
    const QImage image = testing::bilevelImage(scene);
    ASSERT_EQ(image.size(), QSize(c.width + band, c.height + band));
    EXPECT_EQ(paintedInBands(scene, scene.height()), image);
    EXPECT_EQ(paintedInBands(scene, 7), image);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(dark(image, x, y), patternDot(x, y)) << x << "," << y;
    }
    EXPECT_EQ(image.copy(0, c.height, c.width, band),
              framed(c.width, 11, c.dpi).copy(0, 11, c.width, band));
    EXPECT_EQ(image.copy(c.width, 0, band, c.height),
              framed(13, c.height, c.dpi).copy(13, 0, band, c.height));
    EXPECT_EQ(image.copy(c.width, c.height, band, band), vernier(c.dpi));
  }
}

TEST(DotRuler, RefusesResolutionsAndCanvasesThatGiveNoRulers) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  for (double dpi : {0.0, -300.0, nan, inf, 0.9, 1e6}) {
    SCOPED_TRACE(dpi);
    EXPECT_THROW(rulerBandDots(dpi), RenderError);
    DotScene scene(400, 400);
    EXPECT_THROW(DotRuler::addTo(scene, 10, 10, dpi, printFont()), RenderError);
  }
  // No room for the band, or no image to measure.
  DotScene scene(200, 200);
  EXPECT_THROW(DotRuler::addTo(scene, 50, 47, 300, printFont()), RenderError);
  EXPECT_THROW(DotRuler::addTo(scene, 47, 50, 300, printFont()), RenderError);
  EXPECT_THROW(DotRuler::addTo(scene, 0, 10, 300, printFont()), RenderError);
  EXPECT_THROW(DotRuler::addTo(scene, 10, 0, 300, printFont()), RenderError);
  EXPECT_NO_THROW(DotRuler::addTo(scene, 46, 46, 300, printFont()));
}

}  // namespace
}  // namespace kelm
