// The largest raster Kelm paints. Sizes come from numbers the user types without bounds, and an
// image beyond these limits would exhaust memory long before it could be printed.
#pragma once

#include <cstdint>

namespace kelm {

inline constexpr std::int64_t kMaxRasterSideDots = 30000;
inline constexpr std::int64_t kMaxRasterPixels = 400000000;

// Throws RenderError, stating the size the raster would have, when it has no pixels or exceeds
// kMaxRasterSideDots on a side or kMaxRasterPixels in all.
void requireRasterSize(std::int64_t widthDots, std::int64_t heightDots);

}  // namespace kelm
