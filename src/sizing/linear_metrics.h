// Width of the 1D symbologies in modules, as the encoder draws them.
#pragma once

#include <cstdint>
#include <string_view>

#include "models/symbology.h"

namespace kelm {

class LinearMetrics {
 public:
  // Width in modules of the symbol the encoder draws for `payload`, quiet zones excluded.
  // ArgumentError "<label> is not 1D" for 2D symbologies; EncoderError with the encoder's
  // message when it refuses the payload.
  static std::int64_t moduleWidth(Symbology symbology, std::string_view payload);
};

}  // namespace kelm
