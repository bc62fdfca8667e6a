// A print raster as a Qt image, for tests that compare or scan its pixels: one pixel a dot,
// opaque 8-bit RGB, the colour patches over the black and white dots.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "render/dots/dot_scene.h"

namespace kelm {

inline QImage dotImage(const DotScene& scene) {
  QImage image(scene.width(), scene.height(), QImage::Format_RGB32);
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(scene.width()));
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y) {
      colourRow(scene, band, y, rgb.data());
      auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < scene.width(); ++x)
        pixels[x] = qRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
    }
  });
  return image;
}

}  // namespace kelm
