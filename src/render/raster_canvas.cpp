#include "render/raster_canvas.h"

#include <string>

#include "render/render_error.h"

namespace kelm {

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
  QImage image(static_cast<int>(widthPx), static_cast<int>(heightPx),
               QImage::Format_ARGB32_Premultiplied);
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
