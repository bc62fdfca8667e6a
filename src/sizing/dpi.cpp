/*
 * Converts millimetres to whole printer dots: dots rounds mm / 25.4 × dpi half away from zero, and
 * moduleDots clamps that into 1 to 2^31 − 1.
 */
#include "sizing/dpi.h"

#include <algorithm>

#include "models/number_format.h"

namespace kelm {

namespace {
constexpr std::int64_t kMaxModuleDots = 2147483647;
}

std::int64_t Dpi::moduleDots(double mm, double dpi) {
  // For example, 0.33 mm at 203 dpi is 2.637 and gives 3 dots; 0.01 mm at 72 dpi rounds to 0 and
  // is raised to 1.
  return std::clamp<std::int64_t>(dots(mm, dpi), 1, kMaxModuleDots);
}

std::int64_t Dpi::dots(double mm, double dpi) {
  return roundHalfAway(mm / 25.4 * dpi);
}

}  // namespace kelm
