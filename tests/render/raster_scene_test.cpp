// A scene painted band by band into the PNG encoder must give exactly its image, paint each step
// only where it can show, and report a step that fails instead of writing a broken file.
#include "render/raster/raster_scene.h"

#include <gtest/gtest.h>

#include <QImage>
#include <new>
#include <stdexcept>
#include <vector>

#include "models/caption.h"
#include "models/encode_config.h"
#include "formats/png/png_writer.h"
#include "render/raster/raster_renderer.h"
#include "render/render_error.h"
#include "render/raster/ruler.h"
#include "support/png_pixels.h"

namespace kelm {
namespace {

using testing::decodeWithLibpng;
using testing::packedRgba;

// A version-10 QR at 1200 DPI with a caption of large glyphs (filled as outlines) and rulers:
// many bands, taller than the fixed ones so that glyphs are seldom cut.
RasterScene largeScene() {
  EncodeConfig config;
  config.symbology = Symbology::qrCode;
  config.data = std::string(200, 'K') + " https://id.gs1.org/01/80614141123458/21/6789";
  config.dpi = 1200;
  config.xDimensionMm = 0.25;
  const int band = Ruler::bandDots(config.dpi);
  RasterScene scene = RasterRenderer::scene(config, LabelCaption::hri(config.data), std::nullopt,
                                            {.marginDots = band});
  Ruler::addTo(scene, scene.width() - band, scene.height() - band, config.dpi);
  return scene;
}

TEST(RasterScene, ItsPngHasExactlyTheImagePaintedWhole) {
  const RasterScene scene = largeScene();
  EXPECT_GT(scene.bandRows(), 64);
  EXPECT_GT(scene.height(), 4 * scene.bandRows());
  const std::vector<unsigned char> png = encodePng(scene, 1200.0);
  int width = 0;
  int height = 0;
  EXPECT_TRUE(decodeWithLibpng(png, width, height) == packedRgba(scene.image()));
  EXPECT_EQ(width, scene.width());
  EXPECT_EQ(height, scene.height());
  EXPECT_EQ(png[25], 0) << "grey";
}

TEST(RasterScene, PaintsAStepOnlyInTheBandsItReaches) {
  RasterScene scene(40, 300);
  std::vector<double> bandTops;
  scene.add(QRect(0, 100, 40, 10), std::nullopt, [&](QPainter& painter) {
    bandTops.push_back(-painter.transform().dy());
    painter.fillRect(QRect(0, 100, 40, 10), Qt::black);
  });
  const QImage image = scene.image();
  EXPECT_EQ(bandTops, std::vector<double>{64});
  EXPECT_EQ(image.pixel(5, 105), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(5, 99), qRgb(255, 255, 255));
}

// A step that throws stops the encoder; its own error reaches the caller, whatever its type.
TEST(RasterScene, AFailingStepIsReportedAndNoPngComesOut) {
  const auto failingAt = [](int row, auto error) {
    RasterScene scene(50, 400);
    scene.add(QRect(0, row, 50, 1), std::nullopt, [error](QPainter&) { throw error; });
    return scene;
  };
  try {
    encodePng(failingAt(300, RenderError("the logo could not be drawn")), 300.0);
    FAIL() << "no error";
  } catch (const RenderError& e) {
    EXPECT_STREQ(e.what(), "the logo could not be drawn");
  }
  EXPECT_THROW(encodePng(failingAt(0, std::bad_alloc()), 300.0), std::bad_alloc);
  EXPECT_THROW(encodePng(failingAt(399, std::runtime_error("x")), std::nullopt),
               std::runtime_error);
}

}  // namespace
}  // namespace kelm
