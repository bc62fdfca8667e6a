// Width rules of the 1D symbologies, without running an encoder.
#pragma once

#include <cstdint>
#include <string_view>

#include "models/symbology.h"

namespace kelm {

class LinearMetrics {
 public:
  // Width in modules, quiet zones excluded; ArgumentError "<label> is not 1D" for 2D ones.
  static std::int64_t moduleWidth(Symbology symbology, std::string_view payload);

 private:
  static std::int64_t code128(std::string_view payload);
};

}  // namespace kelm
