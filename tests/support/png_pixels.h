// PNG bytes decoded as a reader other than Qt sees them, and images as packed RGBA to compare.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <QImage>
#include <vector>

namespace kelm::testing {

using Bytes = std::vector<unsigned char>;

// Decoded by libpng's own reader into non-premultiplied RGBA, rows packed, whatever the file's
// colour type.
inline Bytes decodeWithLibpng(const Bytes& png, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "libpng: " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng: " << image.message;
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

inline Bytes packedRgba(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  Bytes packed;
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* row = rgba.constScanLine(y);
    packed.insert(packed.end(), row, row + 4 * rgba.width());
  }
  return packed;
}

}  // namespace kelm::testing
