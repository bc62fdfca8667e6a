#include "render/raster/raster_canvas.h"

#include <string>

#include "render/raster/raster_image.h"
#include "render/raster_limits.h"
#include "render/render_error.h"

namespace kelm {

QImage RasterCanvas::blank(std::int64_t widthPx, std::int64_t heightPx) {
  requireRasterSize(widthPx, heightPx);
  // Premultiplied is the raster engine's native format; on opaque pixels it equals ARGB32.
  QImage image = newRasterImage(static_cast<int>(widthPx), static_cast<int>(heightPx),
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
