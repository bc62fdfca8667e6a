#include "render/raster_canvas.h"

#include <sys/mman.h>

#include <cstdlib>
#include <string>

#include "render/render_error.h"

namespace kelm {

namespace {

constexpr QImage::Format kPaintFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeRaster = std::size_t{8} << 20;

void releaseBuffer(void* buffer) {
  std::free(buffer);
}

// Faulting in a fresh buffer 4 KiB at a time costs more than painting it: a 1200 dpi version-40
// QR spent 0.25 s there. Large rasters ask for transparent huge pages instead.
QImage allocate(int widthPx, int heightPx) {
  const auto bytesPerLine = static_cast<std::size_t>(widthPx) * 4;
  const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(heightPx);
#ifdef MADV_HUGEPAGE
  if (bytes >= kLargeRaster) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* buffer = std::aligned_alloc(kHugePage, rounded)) {
      madvise(buffer, rounded, MADV_HUGEPAGE);  // only a hint: refusal costs time, not pixels
      return QImage(static_cast<uchar*>(buffer), widthPx, heightPx,
                    static_cast<qsizetype>(bytesPerLine), kPaintFormat, releaseBuffer, buffer);
    }
  }
#endif
  return QImage(widthPx, heightPx, kPaintFormat);
}

}  // namespace

RasterTooLargeError::RasterTooLargeError(std::int64_t widthPx, std::int64_t heightPx)
    : RenderError("The image would be " + std::to_string(widthPx) + " × " +
                  std::to_string(heightPx) + " dots; at most " +
                  std::to_string(RasterCanvas::kMaxSideDots) + " dots a side and " +
                  std::to_string(RasterCanvas::kMaxPixels / 1'000'000) +
                  " million pixels can be rendered."),
      widthPx_(widthPx),
      heightPx_(heightPx) {}

void RasterCanvas::checkSize(std::int64_t widthPx, std::int64_t heightPx) {
  if (widthPx < 1 || heightPx < 1) {
    throw RenderError("The image would be empty (" + std::to_string(widthPx) + " × " +
                      std::to_string(heightPx) + " dots).");
  }
  if (widthPx > kMaxSideDots || heightPx > kMaxSideDots || widthPx * heightPx > kMaxPixels) {
    throw RasterTooLargeError(widthPx, heightPx);
  }
}

QImage RasterCanvas::blank(std::int64_t widthPx, std::int64_t heightPx) {
  checkSize(widthPx, heightPx);
  // Premultiplied is the raster engine's native format; on opaque pixels it equals ARGB32.
  QImage image = allocate(static_cast<int>(widthPx), static_cast<int>(heightPx));
  if (image.isNull()) {
    throw RenderError("Not enough memory for an image of " + std::to_string(widthPx) + " × " +
                      std::to_string(heightPx) + " dots.");
  }
  image.fill(Qt::white);
  return image;
}

QImage RasterCanvas::finish(QImage image) {
  // Every pixel is opaque (a white ground under every paint), so the bytes need no change.
  image.reinterpretAsFormat(QImage::Format_ARGB32);
  return image;
}

}  // namespace kelm
