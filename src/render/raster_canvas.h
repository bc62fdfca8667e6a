// Blank rasters for the renderers: white, opaque, and never larger than the limits allow.
#pragma once

#include <QImage>
#include <cstdint>

namespace kelm {

struct RasterCanvas {
  // A white raster in the format the renderers paint on; checks the size first.
  static QImage blank(std::int64_t widthPx, std::int64_t heightPx);
  // The painted raster in the format the renderers hand out (8-bit ARGB, opaque).
  static QImage finish(QImage image);
};

}  // namespace kelm
