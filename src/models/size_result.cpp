/*
 * Builds printed sizes from whole dots and formats them, with the logo figures, as the readouts
 * show them. fromModules multiplies modules by dots per module and hands over to fromDots, which
 * derives the millimetres. mm and inch round to the nearest place through fixedDecimal, while
 * maxSafeText cuts towards zero with fixedDecimalDown, so a stated limit never reads above the
 * real one.
 */
#include "models/size_result.h"

#include <algorithm>
#include <cmath>

#include "models/number_format.h"

namespace kelm {

PhysicalSize PhysicalSize::fromDots(std::int64_t widthPx, std::int64_t heightPx, double dpi) {
  return PhysicalSize{
      .widthMm = static_cast<double>(widthPx) / dpi * 25.4,
      .heightMm = static_cast<double>(heightPx) / dpi * 25.4,
      .widthPx = widthPx,
      .heightPx = heightPx,
      .dpi = dpi,
  };
}

PhysicalSize PhysicalSize::fromModules(std::int64_t widthModules, std::int64_t heightModules,
                                       std::int64_t dotsPerModule, double dpi) {
  return fromDots(widthModules * dotsPerModule, heightModules * dotsPerModule, dpi);
}

std::string PhysicalSize::mm() const {
  return fixedDecimal(widthMm, 2) + " × " + fixedDecimal(heightMm, 2) + " mm";
}

std::string PhysicalSize::inch() const {
  return fixedDecimal(widthInch(), 3) + " × " + fixedDecimal(heightInch(), 3) + " in";
}

std::string LogoBudget::maxSafeText() const {
  return fixedDecimalDown(maxSafeMm, 1);
}

std::string LogoBudget::percentText(double share) {
  const double percent = share * 100;
  if (!(percent > 0) || percent >= 0.05) return fixedDecimal(percent, 1) + "%";
  // Below 0.05% one decimal would read "0.0%", so the places grow to keep two significant digits:
  // 0.018 has floor(log10) = −2, giving 1 − (−2) = 3 places, "0.018%". Zero, negatives and NaN
  // fail `percent > 0` and keep one decimal.
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(percent)));
  return fixedDecimal(percent, decimals) + "%";
}

std::string PhysicalSize::px() const {
  return std::to_string(widthPx) + " × " + std::to_string(heightPx) + " px";
}

void appendWarnings(std::vector<std::string>& to, const std::vector<std::string>& from) {
  for (const std::string& warning : from) {
    if (std::find(to.begin(), to.end(), warning) == to.end()) to.push_back(warning);
  }
}

}  // namespace kelm
