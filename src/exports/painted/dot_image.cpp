/*
 * Paints a DotScene band by band onto a blank canvas, turning black each pixel whose dot bit is
 * set.
 */
#include "exports/painted/dot_image.h"

#include "render/raster/raster_canvas.h"

namespace kelm {

QImage dotImage(const DotScene& scene) {
  QImage image = RasterCanvas::blank(scene.width(), scene.height());
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y) {
      const std::uint8_t* dots = band.row(y);
      auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < scene.width(); ++x)
        if ((dots[x >> 3] >> (7 - (x & 7))) & 1) pixels[x] = 0xFF000000u;
    }
  });
  return RasterCanvas::finish(std::move(image));
}

}  // namespace kelm
