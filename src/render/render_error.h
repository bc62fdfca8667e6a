// The failure of a rendering or encoding step: bad input such as a resolution of 0 DPI, a raster
// too large to paint, or an encoder that gave up. The message says what went wrong.
#pragma once

#include <stdexcept>

namespace kelm {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelm
