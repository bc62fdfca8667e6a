#include "render/raster/raster_image.h"

#include <climits>
#include <cstddef>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kelm {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Below this, ordinary allocation is as fast and wastes nothing on rounding.
constexpr std::size_t kHugePageThresholdBytes = std::size_t{8} << 20;

void freeBuffer(void* buffer) {
  std::free(buffer);
}

}  // namespace

QImage newRasterImage(int width, int height, QImage::Format format) {
  const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
  if (width <= 0 || height <= 0 || bitsPerPixel == 0) return QImage(width, height, format);
  // QImage rows start on 32-bit boundaries.
  const auto bytesPerLine =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
  const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
#if defined(__linux__)
  if (bytes >= kHugePageThresholdBytes && bytesPerLine <= static_cast<std::size_t>(INT_MAX)) {
    const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* buffer = std::aligned_alloc(kHugePageBytes, rounded);
    if (buffer == nullptr) return QImage();
    madvise(buffer, rounded, MADV_HUGEPAGE);  // advice only: without it the pages are 4 KiB
    QImage image(static_cast<uchar*>(buffer), width, height, static_cast<qsizetype>(bytesPerLine),
                 format, freeBuffer, buffer);
    if (image.isNull()) std::free(buffer);
    return image;
  }
#endif
  return QImage(width, height, format);
}

}  // namespace kelm
