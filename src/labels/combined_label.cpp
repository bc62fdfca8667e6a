#include "labels/combined_label.h"

#include <algorithm>
#include <cmath>

#include "sizing/dpi.h"
#include "sizing/sizer.h"

namespace kelm {

CombinedLabel CombinedLabel::fromSgtin(const Sgtin& sgtin, const Parameters& p) {
  const EncodeConfig oneD = EncodeConfig::linear(Symbology::gs1_128, sgtin.toElementString(), p.dpi,
                                                 p.xDimensionMm, p.barHeightMm);
  const EncodeConfig twoD =
      EncodeConfig::matrix(p.twoDSymbology, sgtin.toDigitalLink(p.digitalLinkDomain), p.ecLevel,
                           p.dpi, p.xDimensionMm, p.logoSideMm, p.logoEcBudget);
  return CombinedLabel{
      .oneD = oneD,
      .twoD = twoD,
      .oneDSize = Sizer::compute(oneD),
      .twoDSize = Sizer::compute(twoD),
      .arrangement = p.arrangement,
      .gapMm = p.gapMm,
      .paddingMm = p.paddingMm,
  };
}

PhysicalSize CombinedLabel::outer() const {
  const double dpi = oneD.dpi;
  if (!(std::isfinite(dpi) && dpi > 0)) return PhysicalSize{.dpi = dpi};
  const std::int64_t pad = Dpi::dots(paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(gapMm, dpi);
  // The images as drawn: the 1D one with its human-readable line and quiet zones.
  const PhysicalSize& a = oneDSize.drawn;
  const PhysicalSize& b = twoDSize.drawn;
  if (arrangement == LabelArrangement::stacked) {
    return PhysicalSize::fromDots(std::max(a.widthPx, b.widthPx) + 2 * pad,
                                  a.heightPx + b.heightPx + gap + 2 * pad, dpi);
  }
  return PhysicalSize::fromDots(a.widthPx + b.widthPx + gap + 2 * pad,
                                std::max(a.heightPx, b.heightPx) + 2 * pad, dpi);
}

std::vector<std::string> CombinedLabel::warnings() const {
  std::vector<std::string> all = oneDSize.warnings;
  all.insert(all.end(), twoDSize.warnings.begin(), twoDSize.warnings.end());
  return all;
}

}  // namespace kelm
