// Combined labels: both symbols land whole and unscaled on the canvas, placed by the arrangement,
// the gap and the padding, with white everywhere else.
#include "render/dots/dot_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <limits>
#include <optional>

#include "render/dots/dot_pixels.h"
#include "render/dots/dot_symbol.h"
#include "render/render_error.h"
#include "state/derived_values.h"
#include "support/dot_image.h"
#include "symbols/encoder_error.h"

namespace kelm {
namespace {

using testing::filledLogo;
using testing::printFont;

const AppSettings kCombo = AppSettings{}.copyWith({.mode = AppMode::combo});

CombinedLabel labelFor(const AppSettings::Changes& changes) {
  const auto label = combinedLabelFor(kCombo.copyWith(changes));
  if (!label) throw std::runtime_error("no label for these settings");
  return *label;
}

QImage symbolImage(const EncodeConfig& config, const LogoPixels* logo = nullptr) {
  return dotImage(DotSymbol::scene(config, std::nullopt, printFont(), 0, logo));
}

QImage labelImage(const CombinedLabel& label, const LogoPixels* logo = nullptr) {
  return dotImage(DotLabel::scene(label, printFont(), 0, logo));
}

bool holdsAt(const QImage& canvas, const QImage& part, QPoint at) {
  if (!canvas.rect().contains(QRect(at, part.size()))) return false;
  for (int y = 0; y < part.height(); ++y) {
    for (int x = 0; x < part.width(); ++x) {
      if (canvas.pixel(at.x() + x, at.y() + y) != part.pixel(x, y)) return false;
    }
  }
  return true;
}

// Where `part` lies whole and unchanged on the canvas, for an exact position that may fall
// between two dots: there the painter takes one of the two neighbouring dots.
std::optional<QPoint> placedNear(const QImage& canvas, const QImage& part, double x, double y) {
  for (const int px : {static_cast<int>(std::floor(x)), static_cast<int>(std::ceil(x))}) {
    for (const int py : {static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(y))}) {
      if (holdsAt(canvas, part, QPoint(px, py))) return QPoint(px, py);
    }
  }
  return std::nullopt;
}

// Pixels outside the given rectangles that are not white.
int inkOutside(const QImage& canvas, const QRect& a, const QRect& b) {
  int ink = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (a.contains(x, y) || b.contains(x, y)) continue;
      if (canvas.pixel(x, y) != 0xFFFFFFFF) ++ink;
    }
  }
  return ink;
}

struct Placement {
  const char* name;
  AppSettings::Changes changes;
  QSize canvas;
  QPointF twoD;  // exact top-left corners by the placement rules
  QPointF oneD;
};

// The default symbols at 300 DPI: the 1D image is 1122 × 336 (167 modules of 6 dots, 60 dots of
// quiet zone, the text band below the bars), the 2D image 246 × 246; padding 24 dots, gap 35. The
// canvas is the label's outer size, which counts both images whole.
const Placement kPlacements[] = {
    {"stacked", {}, {1170, 665}, {24 + (1122 - 246) / 2.0, 24}, {24, 305}},
    // The 2D symbol centred in the band as high as the 1D image.
    {"side by side",
     {.arrangement = LabelArrangement::sideBySide},
     {1451, 384},
     {24, 24 + (336 - 246) / 2.0},
     {24 + 246 + 35, 24}},
    // No padding and no gap: the images touch, each with its own quiet zone.
    {"stacked, touching",
     {.labelGapMm = 0, .labelPaddingMm = 0},
     {1122, 582},
     {(1122 - 246) / 2.0, 0},
     {0, 246}},
    {"side by side, touching",
     {.arrangement = LabelArrangement::sideBySide, .labelGapMm = 0, .labelPaddingMm = 0},
     {1368, 336},
     {0, (336 - 246) / 2.0},
     {246, 0}},
    // A 1D image of odd height (335): the 2D symbol's exact top lies between two dots.
    {"side by side, half a dot",
     {.barHeightMm = 14.9, .arrangement = LabelArrangement::sideBySide},
     {1451, 383},
     {24, 24 + (335 - 246) / 2.0},
     {24 + 246 + 35, 24}},
    // Data Matrix (32×32 and its quiet zone) at 5 dots a module over a 935-dot 1D image: the exact
    // left edge lies between two dots.
    {"stacked, half a dot",
     {.twoDSymbology = Symbology::dataMatrix, .xDimensionMm = 5 / 300.0 * 25.4},
     {983, 569},
     {24 + (935 - 170) / 2.0, 24},
     {24, 24 + 170 + 35}},
};

void PrintTo(const Placement& placement, std::ostream* out) {
  *out << placement.name;
}

class DotLabelPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(DotLabelPlacement, BothImagesLieWholeWhereTheRulesPutThem) {
  const Placement& c = GetParam();
  const CombinedLabel label = labelFor(c.changes);
  const QImage oneD = symbolImage(label.oneD);
  const QImage twoD = symbolImage(label.twoD);

  const QImage canvas = labelImage(label);
  ASSERT_EQ(canvas.size(), c.canvas);
  // The size the readout states is the size drawn.
  EXPECT_EQ(canvas.width(), label.outer().widthPx);
  EXPECT_EQ(canvas.height(), label.outer().heightPx);

  const auto twoDAt = placedNear(canvas, twoD, c.twoD.x(), c.twoD.y());
  const auto oneDAt = placedNear(canvas, oneD, c.oneD.x(), c.oneD.y());
  ASSERT_TRUE(twoDAt) << "2D image not found whole near " << c.twoD.x() << "," << c.twoD.y();
  ASSERT_TRUE(oneDAt) << "1D image not found whole near " << c.oneD.x() << "," << c.oneD.y();
  EXPECT_EQ(inkOutside(canvas, QRect(*twoDAt, twoD.size()), QRect(*oneDAt, oneD.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, DotLabelPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(DotLabel, HalfDotPositionsAreReallyBetweenDots) {
  // Guards the two half-dot cases above against a change of symbol sizes that would make them
  // whole.
  EXPECT_NE(std::fmod(kPlacements[4].twoD.y(), 1.0), 0.0);
  EXPECT_NE(std::fmod(kPlacements[5].twoD.x(), 1.0), 0.0);
}

TEST(DotLabel, AMarginAddsWhiteRoomAndChangesNothingElse) {
  const CombinedLabel label = labelFor({});
  const QImage bare = labelImage(label);
  const QImage framed = dotImage(DotLabel::scene(label, printFont(), 50));
  ASSERT_EQ(framed.size(), bare.size() + QSize(50, 50));
  EXPECT_EQ(framed.copy(0, 0, bare.width(), bare.height()), bare);
  EXPECT_EQ(inkOutside(framed, QRect(QPoint(0, 0), bare.size()), QRect()), 0);
}

TEST(DotLabel, TheLogoGoesIntoThe2DSymbolOnly) {
  const LogoPixels logo = filledLogo(40, 40, QColor(200, 30, 30));
  const CombinedLabel label = labelFor({.logoSideMm = 5});
  const DotScene scene = DotLabel::scene(label, printFont(), 0, &logo);
  EXPECT_TRUE(scene.hasColour());
  const QImage canvas = dotImage(scene);
  EXPECT_TRUE(holdsAt(canvas, symbolImage(label.twoD, &logo), QPoint(462, 24)));
  EXPECT_TRUE(holdsAt(canvas, symbolImage(label.oneD), QPoint(24, 305)));
}

TEST(DotLabel, RefusesLayoutsThatCannotBeDrawn) {
  const CombinedLabel base = labelFor({});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto draw = [](const CombinedLabel& label) { DotLabel::scene(label, printFont()); };
  for (const double bad : {-1.0, nan, inf}) {
    CombinedLabel padded = base;
    padded.paddingMm = bad;
    EXPECT_THROW(draw(padded), RenderError) << "padding " << bad;
    CombinedLabel gapped = base;
    gapped.gapMm = bad;
    EXPECT_THROW(draw(gapped), RenderError) << "gap " << bad;
  }
  // Beyond their physical range, however absurd: refused by name, never overflowed.
  for (const double huge : {3000.0, 1e300}) {
    CombinedLabel padded = base;
    padded.paddingMm = huge;
    EXPECT_THROW(draw(padded), RenderError) << huge;
    CombinedLabel gapped = base;
    gapped.gapMm = huge;
    gapped.arrangement = LabelArrangement::sideBySide;
    EXPECT_THROW(draw(gapped), RenderError) << huge;
  }
  // Within range but beyond the raster limits: the size is refused before anything is drawn.
  CombinedLabel padded = base;
  padded.paddingMm = 1000;
  EXPECT_THROW(draw(padded), RasterTooLargeError);
}

TEST(DotLabel, EncoderErrorsOfEitherSymbolPropagate) {
  const auto draw = [](const CombinedLabel& label) { DotLabel::scene(label, printFont()); };
  CombinedLabel oneD = labelFor({});
  oneD.oneD.data = "no element string";
  EXPECT_THROW(draw(oneD), EncoderError);
  CombinedLabel twoD = labelFor({});
  twoD.twoD.data = std::string(3000, 'x');
  EXPECT_THROW(draw(twoD), EncoderError);
  EXPECT_THROW(draw(labelFor({.dpi = 0})), RenderError);
}

}  // namespace
}  // namespace kelm
