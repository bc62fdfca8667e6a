// Blank rasters for the renderers: white, opaque, and never larger than the limits allow.
#pragma once

#include <QImage>
#include <cstdint>

namespace kelm {

// How a renderer lays out its canvas for a caller that paints more onto it (the export's rulers).
struct CanvasOptions {
  // White room to the right of and below the image.
  int marginDots = 0;
};

struct RasterCanvas {
  // A white raster in the format the renderers paint on; checks the size first. Always 32-bit
  // premultiplied ARGB: an 8-bit grey canvas would take a quarter of the memory, but Qt blends
  // partly covered dots on it with other rounding, one level apart here and there.
  static QImage blank(std::int64_t widthPx, std::int64_t heightPx);
  // The painted raster in the format the renderers hand out (8-bit ARGB, opaque).
  static QImage finish(QImage image);
};

}  // namespace kelm
