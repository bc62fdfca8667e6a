// A scene paints each step only in the bands it reaches, where it was placed and cut off where it
// was clipped, and refuses a size the raster limits do not allow.
#include "render/dots/dot_scene.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "render/dots/dot_pixels.h"
#include "render/render_error.h"

namespace kelm {
namespace {

TEST(DotScene, PaintsAStepOnlyInTheBandsItReaches) {
  DotScene scene(40, 300);
  std::vector<int> bandTops;
  scene.add({0, 130, 40, 140}, std::nullopt, [&](DotBand& band) {
    bandTops.push_back(band.top());
    band.fill({0, 130, 40, 140});
  });
  const QImage image = testing::bilevelImage(scene);
  EXPECT_EQ(bandTops, std::vector<int>{128});
  EXPECT_EQ(image.pixel(5, 135), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(5, 129), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(5, 140), qRgb(255, 255, 255));
}

// A part added at an offset lands there, cut off at its clip, its colour with it.
TEST(DotScene, APartLandsAtItsOffsetCutToItsClip) {
  DotScene part(20, 20);
  part.add({0, 0, 20, 20}, std::nullopt, [](DotBand& band) { band.fill({0, 0, 20, 20}); });
  auto red = std::make_shared<const std::vector<std::uint32_t>>(4 * 4, 0xFFFF0000u);
  part.addColour({{2, 2, 6, 6}, {2, 2, 6, 6}, red});
  DotScene scene(50, 50);
  scene.add(part, 10, 30, {0, 0, 50, 45});
  const QImage dots = testing::bilevelImage(scene);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool inked = x >= 10 && x < 30 && y >= 30 && y < 45;
      ASSERT_EQ(dots.pixel(x, y), inked ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
    }
  }
  ASSERT_EQ(scene.colourPatches().size(), 1u);
  EXPECT_EQ(scene.colourPatches()[0].clip, (DotRect{12, 32, 16, 36}));
  // A colour patch wholly cut away leaves no colour.
  DotScene cut(50, 50);
  cut.add(part, 10, 30, {0, 0, 50, 31});
  EXPECT_FALSE(cut.hasColour());
}

TEST(DotScene, ARasterBeyondTheLimitsIsRefusedWithItsSize) {
  try {
    DotScene scene(30054, 164);
    ADD_FAILURE() << "no error";
  } catch (const RasterTooLargeError& error) {
    EXPECT_NE(std::string(error.what()).find("30054 × 164"), std::string::npos) << error.what();
  }
  EXPECT_THROW(DotScene(0, 10), RenderError);
  EXPECT_THROW(DotScene(20000, 20001), RasterTooLargeError);  // over 400 million dots
}

}  // namespace
}  // namespace kelm
