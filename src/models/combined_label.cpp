/*
 * Builds a label of two symbols for one SGTIN, a GS1-128 bar code and a 2D code, and works out its
 * outer size in whole dots. fromSgtin fills both EncodeConfigs from the parameters and sizes each
 * with Sizer once; outer then adds the gap and padding to the two symbols' pixel sizes, and
 * warnings joins what the two sizings reported.
 */
#include "models/combined_label.h"

#include <algorithm>
#include <cmath>

#include "sizing/dpi.h"
#include "sizing/sizer.h"

namespace kelm {

CombinedLabel CombinedLabel::fromSgtin(const Sgtin& sgtin, const Parameters& p) {
  const EncodeConfig oneD{
      .symbology = Symbology::gs1_128,
      .data = sgtin.toElementString(),
      .ecLevel = QrEcLevel::medium,
      .dpi = p.dpi,
      .xDimensionMm = p.xDimensionMm,
      .barHeightMm = p.barHeightMm,
      .logoSideMm = 0.0,  // a 1D symbol never carries the logo
      .logoEcBudget = 0.5,
  };
  // The 2D symbol carries the Digital Link URI in the chosen domain; its bar height is set but not
  // used by a 2D symbol.
  const EncodeConfig twoD{
      .symbology = p.twoDSymbology,
      .data = sgtin.toDigitalLink(p.digitalLinkDomain),
      .ecLevel = p.ecLevel,
      .dpi = p.dpi,
      .xDimensionMm = p.xDimensionMm,
      .barHeightMm = 15.0,
      .logoSideMm = p.logoSideMm,
      .logoEcBudget = p.logoEcBudget,
  };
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
  // A non-finite or non-positive dpi returns a size holding only the dpi, before Dpi::dots is ever
  // given it.
  if (!(std::isfinite(dpi) && dpi > 0)) return PhysicalSize{.dpi = dpi};
  // Padding and gap are rounded to dots once each, so the outer size is a sum of whole dots;
  // padding counts on both sides.
  const std::int64_t pad = Dpi::dots(paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(gapMm, dpi);
  const PhysicalSize& a = oneDSize.physical;
  const PhysicalSize& b = twoDSize.physical;
  if (arrangement == LabelArrangement::stacked) {
    // Example: symbols of 400×200 and 300×300 dots, gap 24, padding 12, stack to 424 × 548.
    return PhysicalSize::fromDots(std::max(a.widthPx, b.widthPx) + 2 * pad,
                                  a.heightPx + b.heightPx + gap + 2 * pad, dpi);
  }
  return PhysicalSize::fromDots(a.widthPx + b.widthPx + gap + 2 * pad,
                                std::max(a.heightPx, b.heightPx) + 2 * pad, dpi);
}

std::vector<std::string> CombinedLabel::warnings() const {
  // The 1D warnings come first, then the 2D ones; duplicates are kept.
  std::vector<std::string> all = oneDSize.warnings;
  all.insert(all.end(), twoDSize.warnings.begin(), twoDSize.warnings.end());
  return all;
}

}  // namespace kelm
