// Failures of drawing, as opposed to payloads the encoder refuses (EncoderError): print
// parameters that describe no drawable symbol, or a raster too large to paint.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelm {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The raster would be larger than the renderers allocate.
class RasterTooLargeError : public RenderError {
 public:
  RasterTooLargeError(std::int64_t widthPx, std::int64_t heightPx);

  std::int64_t widthPx() const { return widthPx_; }
  std::int64_t heightPx() const { return heightPx_; }

 private:
  std::int64_t widthPx_;
  std::int64_t heightPx_;
};

}  // namespace kelm
