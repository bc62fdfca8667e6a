// What the dot painter's tests look at: a scene's bi-level dots alone (what ZPL and printers
// take), a Qt image turned into the logo pixels the painter reads, and the print face.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"
#include "render/logo_pixels.h"

namespace kelm::testing {

inline std::shared_ptr<const MonoFont> printFont() {
  static const std::shared_ptr<const MonoFont> font = MonoFont::open();
  return font;
}

// The scene's dots without its colour patches, one pixel a dot, black or white.
inline QImage bilevelImage(const DotScene& scene) {
  QImage image(scene.width(), scene.height(), QImage::Format_RGB32);
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y) {
      const std::uint8_t* bits = band.row(y);
      auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < scene.width(); ++x)
        pixels[x] = (bits[x >> 3] >> (7 - (x & 7))) & 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
  });
  return image;
}

// `image` as a decoded logo file: RGBA, not premultiplied.
inline LogoPixels logoPixels(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  LogoPixels logo{rgba.width(), rgba.height(), {}, !rgba.hasAlphaChannel()};
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* row = rgba.constScanLine(y);
    logo.rgba.insert(logo.rgba.end(), row, row + 4 * rgba.width());
  }
  logo.opaque = true;
  for (std::size_t i = 3; i < logo.rgba.size(); i += 4)
    logo.opaque = logo.opaque && logo.rgba[i] == 255;
  return logo;
}

inline LogoPixels filledLogo(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return logoPixels(image);
}

}  // namespace kelm::testing
