/*
 * Validates a planned raster size in dots before anything is allocated: requireRasterSize throws a
 * plain RenderError for a side below one dot, and a RasterTooLargeError when the size exceeds the
 * limits.
 */
#include "render/raster_limits.h"

#include <string>

#include "render/render_error.h"

namespace kelm {

// The pixel limit is shown in millions, so 400000000 reads "400 million"; the requested size is
// kept for callers.
RasterTooLargeError::RasterTooLargeError(std::int64_t widthPx, std::int64_t heightPx)
    : RenderError(
          "The image would be " + std::to_string(widthPx) + " × " + std::to_string(heightPx) +
          " dots; at most " + std::to_string(kMaxRasterSideDots) + " dots a side and " +
          std::to_string(kMaxRasterPixels / 1'000'000) + " million pixels can be rendered."),
      widthPx_(widthPx),
      heightPx_(heightPx) {}

void requireRasterSize(std::int64_t widthDots, std::int64_t heightDots) {
  // Zero and negative sides are rejected first, so the product below only ever multiplies positive
  // sides.
  if (widthDots < 1 || heightDots < 1) {
    throw RenderError("The image would be " + std::to_string(widthDots) + " × " +
                      std::to_string(heightDots) +
                      " dots; an image needs at least one dot on each side.");
  }
  // Each side is at most kMaxRasterSideDots here, so the product cannot overflow.
  if (widthDots > kMaxRasterSideDots || heightDots > kMaxRasterSideDots ||
      widthDots * heightDots > kMaxRasterPixels) {
    throw RasterTooLargeError(widthDots, heightDots);
  }
}

}  // namespace kelm
