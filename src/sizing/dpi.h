#pragma once

#include <cstdint>

namespace kelm {

struct Dpi {
  // Whole printer dots for a length: mm ÷ 25.4 × dpi, halves away from zero, at least 1.
  // Capped at 2^31 − 1 so that no product of dots and modules can overflow.
  static std::int64_t moduleDots(double mm, double dpi);
  // mm ÷ 25.4 × dpi, halves away from zero, no minimum.
  static std::int64_t dots(double mm, double dpi);
};

}  // namespace kelm
