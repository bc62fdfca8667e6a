#include "render/raster_limits.h"

#include <string>

#include "render/render_error.h"

namespace kelm {

void requireRasterSize(std::int64_t widthDots, std::int64_t heightDots) {
  const std::string size = std::to_string(widthDots) + " × " + std::to_string(heightDots);
  if (widthDots < 1 || heightDots < 1) {
    throw RenderError("The image would be " + size +
                      " dots; an image needs at least one dot on each side.");
  }
  // Each side is at most kMaxRasterSideDots here, so the product cannot overflow.
  if (widthDots > kMaxRasterSideDots || heightDots > kMaxRasterSideDots ||
      widthDots * heightDots > kMaxRasterPixels) {
    throw RenderError("The image would be " + size +
                      " dots; images are limited to 30,000 dots on a side and 400 million dots "
                      "in all.");
  }
}

}  // namespace kelm
