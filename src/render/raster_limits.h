// The largest raster Kelm paints. Sizes come from numbers the user types without bounds, and an
// image beyond these limits would exhaust memory long before it could be printed.
#pragma once

#include <cstdint>

namespace kelm {

inline constexpr std::int64_t kMaxRasterSideDots = 30000;
inline constexpr std::int64_t kMaxRasterPixels = 400000000;

// A raster's size in dots, planned before anything is drawn.
struct RasterSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Throws RenderError when the raster would have no pixels and RasterTooLargeError when it would
// exceed kMaxRasterSideDots on a side or kMaxRasterPixels in all; both state the size.
void requireRasterSize(std::int64_t widthDots, std::int64_t heightDots);

}  // namespace kelm
