// Blank rasters for the renderers: white, opaque, and never larger than the limits allow.
#pragma once

#include <QImage>
#include <cstdint>

namespace kelm {

struct RasterCanvas {
  // Pass-through numbers are unbounded; these keep a typo from exhausting memory.
  static constexpr std::int64_t kMaxSideDots = 30000;
  static constexpr std::int64_t kMaxPixels = 400'000'000;

  // RasterTooLargeError when a raster of this size is beyond the limits; RenderError if empty.
  static void checkSize(std::int64_t widthPx, std::int64_t heightPx);
  // A white raster in the format the renderers paint on; checks the size first.
  static QImage blank(std::int64_t widthPx, std::int64_t heightPx);
  // The painted raster in the format the renderers hand out (8-bit ARGB, opaque).
  static QImage finish(QImage image);
};

}  // namespace kelm
