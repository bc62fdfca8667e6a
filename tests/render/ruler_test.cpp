// Rulers are checked by their pixels: sizes, where ink lies, and how much of it a tick carries.
#include "render/raster/ruler.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "render/render_error.h"
#include "render/raster/text_block.h"

namespace kelm {
namespace {

double dotsPerMm(double dpi) {
  return dpi / 25.4;
}

double darkness(const QImage& image, int x, int y) {
  return 1.0 - qGray(image.pixel(x, y)) / 255.0;
}

// Runs of clearly dark pixels along a row (horizontal) or a column: one run per tick.
int darkRuns(const QImage& image, int index, bool alongRow) {
  const int length = alongRow ? image.width() : image.height();
  int runs = 0;
  bool inRun = false;
  for (int i = 0; i < length; ++i) {
    const bool dark = (alongRow ? darkness(image, i, index) : darkness(image, index, i)) > 0.5;
    runs += dark && !inRun;
    inRun = dark;
  }
  return runs;
}

bool hasInk(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (darkness(image, x, y) > 0.25) return true;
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

// Coloured, so that a pixel drawn over or blended shows.
QImage patternImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
  }
  return image;
}

bool samePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGBA8888) == b.convertToFormat(QImage::Format_RGBA8888);
}

// The same drawing at another offset on the canvas may round an antialiased edge differently by
// a level or two; anything drawn where it should not be differs far more.
bool samePicture(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 3) return false;
    }
  }
  return true;
}

TEST(Ruler, SizesFollowTheBandAndTheLength) {
  struct Case {
    double dpi;
    int band;
    double lengthMm;
    int lengthDots;
  };
  const Case cases[] = {
      {300, 154, 50, 591},    // 153.54 and 590.55 round up
      {72, 37, 50, 142},      // 36.85 and 141.73
      {203, 104, 25.4, 203},  // exactly one inch
      {600, 307, 10, 236},    // 307.09 and 236.22
      {1200, 614, 0.05, 2},   // 614.17 and 2.36
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(Ruler::bandDots(c.dpi), c.band);
    EXPECT_EQ(Ruler::horizontal(c.lengthMm, c.dpi).size(), QSize(c.lengthDots, c.band));
    EXPECT_EQ(Ruler::vertical(c.lengthMm, c.dpi).size(), QSize(c.band, c.lengthDots));
    EXPECT_EQ(Ruler::vernier(c.dpi).size(), QSize(c.band, c.band));
  }
}

TEST(Ruler, StrokesAreClampedBetweenPointSixAndSixDots) {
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
    EXPECT_NEAR(Ruler::strokeWidthDots(c.dpi, c.widthMm), c.dots, 1e-6)
        << c.dpi << " " << c.widthMm;
  }
}

// The ink across a tick, summed over the dots of one row, is the stroke's width: the painted
// width, clamp included, not just the computed one.
TEST(Ruler, TicksCarryTheirStrokeWidth) {
  struct Case {
    double dpi;
    int tickMm;
    double widthDots;
  };
  const Case cases[] = {
      {72, 7, 0.6},     {72, 10, 0.6},  // thin 0.34 and thick 0.51 both raised
      {300, 7, 1.4173}, {300, 10, 2.1260}, {1200, 7, 5.6693}, {1200, 10, 6.0},  // thick 8.5 capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, tick " + std::to_string(c.tickMm));
    const double mm = dotsPerMm(c.dpi);
    const QImage ruler = Ruler::horizontal(20, c.dpi);
    const int row = static_cast<int>(0.2 * mm);  // above every label, within every tick
    const double centre = c.tickMm * mm;
    double ink = 0;
    for (int x = static_cast<int>(centre - mm / 2); x <= static_cast<int>(centre + mm / 2); ++x) {
      ink += darkness(ruler, x, row);
    }
    EXPECT_NEAR(ink, c.widthDots, 0.1);
  }
}

TEST(Ruler, ScalesHaveOneTickPerMillimetreAndSixteenth) {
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
    const int band = Ruler::bandDots(c.dpi);
    const QImage across = Ruler::horizontal(c.lengthMm, c.dpi);
    EXPECT_EQ(darkRuns(across, static_cast<int>(0.2 * mm), true), c.millimetreTicks);
    EXPECT_EQ(darkRuns(across, band - 1, true), c.sixteenthTicks);
    const QImage down = Ruler::vertical(c.lengthMm, c.dpi);
    EXPECT_EQ(darkRuns(down, static_cast<int>(0.2 * mm), false), c.millimetreTicks);
    EXPECT_EQ(darkRuns(down, band - 1, false), c.sixteenthTicks);
  }
}

// The zero tick sits on the image's edge: half of its stroke is cut off, the other half is drawn,
// 3.6 mm long from each outer edge of the band and absent in between.
TEST(Ruler, TheZeroTickIsDrawnOnBothScales) {
  for (double dpi : {300.0, 600.0}) {
    SCOPED_TRACE(dpi);
    const double mm = dotsPerMm(dpi);
    const int band = Ruler::bandDots(dpi);
    const int tickEnd = static_cast<int>(3.6 * mm);
    const QImage across = Ruler::horizontal(30, dpi);
    const QImage down = Ruler::vertical(30, dpi);
    for (int d : {0, tickEnd - 2, band - tickEnd + 1, band - 1}) {
      EXPECT_GT(darkness(across, 0, d), 0.9) << "column 0, row " << d;
      EXPECT_GT(darkness(down, d, 0), 0.9) << "row 0, column " << d;
    }
    for (int d : {tickEnd + 2, band / 2, band - tickEnd - 2}) {
      EXPECT_EQ(darkness(across, 0, d), 0) << "column 0, row " << d;
      EXPECT_EQ(darkness(down, d, 0), 0) << "row 0, column " << d;
    }
  }
}

// The labels are DejaVu Sans Mono, 2.4 mm in dots, hung from their top-left corner: the flat
// digit "1" is 0.729 em high and stands on the baseline, 0.928 em below the label's top.
TEST(Ruler, LabelsAreTwoPointFourMillimetreMonospace) {
  EXPECT_EQ(QFontInfo(monospaceFont()).family(), "DejaVu Sans Mono");
  for (double dpi : {300.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    const double mm = dotsPerMm(dpi);
    const double em = 2.4 * mm;
    const QImage ruler = Ruler::horizontal(20, dpi);
    // The "1" of the label "10" takes the 1.44 mm from 11 mm; the columns of the 11 and 12 mm
    // ticks, which cross its top, are left out.
    const QRect box = mmArea(11, 0.3, 12.4, 6, mm);
    int top = box.bottom();
    int bottom = box.top();
    for (int x = box.left(); x <= box.right(); ++x) {
      if (std::abs(x / mm - std::round(x / mm)) < 0.2) continue;
      for (int y = box.top(); y <= box.bottom(); ++y) {
        if (darkness(ruler, x, y) > 0.5) {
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
TEST(Ruler, LabelsAppearWhereTheyFitWhole) {
  const double dpi = 300;
  const double mm = dotsPerMm(dpi);
  const int band = Ruler::bandDots(dpi);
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
    const QImage ruler = Ruler::horizontal(c.lengthMm, dpi);
    EXPECT_TRUE(hasInk(ruler, mmArea(0.6, 1.4, 3.4, 3.2, mm))) << "mm";
    EXPECT_TRUE(hasInk(ruler, mmArea(0.6, top - 3.2, 3.4, top - 1.2, mm))) << "in";
    EXPECT_EQ(hasInk(ruler, mmArea(11.1, 1.4, c.lengthMm, 3.2, mm)), c.ten) << "10";
    EXPECT_EQ(hasInk(ruler, mmArea(26.5, top - 3.2, c.lengthMm, top - 2, mm)), c.oneInch) << "1\"";
  }
}

// The vernier's title would run 19 mm in a 13 mm square; on two lines nothing touches the
// square's right or bottom edge.
TEST(Ruler, TheVernierFitsItsSquare) {
  for (double dpi : {203.0, 300.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    const QImage vernier = Ruler::vernier(dpi);
    const int side = vernier.width();
    EXPECT_FALSE(hasInk(vernier, QRect(side - 2, 0, 2, side)));
    EXPECT_FALSE(hasInk(vernier, QRect(0, side - 2, side, 2)));
    const double mm = dotsPerMm(dpi);
    EXPECT_TRUE(hasInk(vernier, mmArea(1, 6.6, 9, 9, mm))) << "vernier";
    EXPECT_TRUE(hasInk(vernier, mmArea(1, 9.4, 6, 11.8, mm))) << "0.1mm";
  }
}

// The bands of addRulers are exactly the separate rulers: nothing spills from one into another,
// as a label cut at the end of a 246-dot ruler would into the vernier's corner.
TEST(Ruler, AddRulersSurroundsTheImageUnchanged) {
  struct Case {
    int width;
    int height;
    double dpi;
  };
  const Case cases[] = {{246, 246, 300}, {702, 348, 300}, {100, 37, 300}, {60, 900, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height));
    const QImage image = patternImage(c.width, c.height);
    const int band = Ruler::bandDots(c.dpi);
    const QImage framed = Ruler::addRulers(image, c.dpi);
    ASSERT_EQ(framed.size(), QSize(c.width + band, c.height + band));
    const double mm = dotsPerMm(c.dpi);
    EXPECT_TRUE(samePixels(framed.copy(0, 0, c.width, c.height), image));
    EXPECT_TRUE(samePicture(framed.copy(0, c.height, c.width, band),
                            Ruler::horizontal(c.width / mm, c.dpi)));
    EXPECT_TRUE(samePicture(framed.copy(c.width, 0, band, c.height),
                            Ruler::vertical(c.height / mm, c.dpi)));
    EXPECT_TRUE(samePicture(framed.copy(c.width, c.height, band, band), Ruler::vernier(c.dpi)));
  }
}

TEST(Ruler, AddRulersKeepsTheImageDotForDotWhateverItsPixelRatio) {
  QImage image = patternImage(50, 40);
  image.setDevicePixelRatio(2);
  const QImage framed = Ruler::addRulers(image, 300);
  EXPECT_EQ(framed.size(), QSize(50 + 154, 40 + 154));
  QImage plain = image;
  plain.setDevicePixelRatio(1);
  EXPECT_TRUE(samePixels(framed.copy(0, 0, 50, 40), plain));
}

TEST(Ruler, RefusesInputThatGivesNoImageOrAHugeOne) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  for (double dpi : {0.0, -300.0, nan, inf, 0.9, 1e6}) {
    SCOPED_TRACE(dpi);
    EXPECT_THROW(Ruler::bandDots(dpi), RenderError);
    EXPECT_THROW(Ruler::vernier(dpi), RenderError);
    EXPECT_THROW(Ruler::horizontal(10, dpi), RenderError);
    EXPECT_THROW(Ruler::vertical(10, dpi), RenderError);
    EXPECT_THROW(Ruler::addRulers(patternImage(4, 4), dpi), RenderError);
  }
  for (double lengthMm : {-1.0, nan, inf, 0.0, 0.04, 1e9}) {
    SCOPED_TRACE(lengthMm);
    EXPECT_THROW(Ruler::horizontal(lengthMm, 300), RenderError);
    EXPECT_THROW(Ruler::vertical(lengthMm, 300), RenderError);
  }
  EXPECT_THROW(Ruler::addRulers(QImage(), 300), RenderError);
}

TEST(Ruler, ATooLargeRasterIsRefusedWithTheSizeItWouldHave) {
  struct Case {
    const char* what;
    std::function<QImage()> make;
    std::string size;
  };
  const Case cases[] = {
      {"wider than 30,000 dots",
       [] { return Ruler::addRulers(QImage(29900, 10, QImage::Format_RGB32), 300); },
       "30054 × 164"},
      {"over 400 million dots", [] { return Ruler::horizontal(6, 58000); }, "13701 × 29685"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.make();
      ADD_FAILURE() << "no error";
    } catch (const RenderError& error) {
      EXPECT_NE(std::string(error.what()).find(c.size), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace kelm
