#include "sizing/linear_geometry.h"

#include <algorithm>
#include <cmath>

#include "models/number_format.h"
#include "sizing/dpi.h"

namespace kelm {

namespace {
constexpr double kMaxMarginDots = 2147483647.0;
}

LinearGeometry LinearGeometry::of(const EncodeConfig& config, std::int64_t modules) {
  LinearGeometry g;
  g.moduleDots = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  g.modules = modules;
  g.quietDots = g.moduleDots * quietZoneModules(config.symbology);
  g.barHeightDots = static_cast<double>(Dpi::dots(config.barHeightMm, config.dpi));
  g.fontHeightDots = 2 * static_cast<double>(roundHalfAway(0.09 * g.barHeightDots));
  g.textPaddingDots = static_cast<double>(roundHalfAway(0.04 * g.barHeightDots));
  // The outer digits stand beside the bars in whole dots, so every bar edge stays on a dot.
  // (A bar height that is not a number gives no margin; an absurd one is capped.)
  const std::int64_t margin =
      g.fontHeightDots > 0
          ? static_cast<std::int64_t>(std::ceil(std::min(g.fontHeightDots, kMaxMarginDots)))
          : 0;
  if (config.symbology == Symbology::ean13 || config.symbology == Symbology::upcA) {
    g.leftMarginDots = margin;
  }
  if (config.symbology == Symbology::upcA) g.rightMarginDots = margin;
  return g;
}

std::int64_t LinearGeometry::imageHeightDots() const {
  return roundHalfAway(symbolHeightDots() + static_cast<double>(2 * quietDots));
}

}  // namespace kelm
