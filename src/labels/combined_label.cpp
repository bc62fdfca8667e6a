/*
 * Builds one label that pairs a GS1-128 symbol of an SGTIN's element string with a 2D symbol of
 * its Digital Link. Each symbol is sized through Sizer, and the two are laid out stacked or side
 * by side with a gap and outer padding. fromSgtin fixes both encode configurations and their sizes
 * once. hasSize, outer and warnings then read only those stored results, together with the gap and
 * padding checks from layoutProblems.
 */
#include "labels/combined_label.h"

#include <algorithm>

#include "sizing/dpi.h"
#include "sizing/print_parameters.h"
#include "sizing/sizer.h"

namespace kelm {

CombinedLabel CombinedLabel::fromSgtin(const DataSourceInput& data, const Parameters& p) {
  // The copy has its kind forced to sgtin, so encodeWith uses the SGTIN fields whatever kind the
  // input has, and the caller's data stays unchanged.
  DataSourceInput sgtin = data;
  sgtin.kind = DataSourceKind::sgtin;
  const EncodeConfig oneD = EncodeConfig::linear(
      Symbology::gs1_128, sgtin.encodeWith(sgtin.serial, SgtinFormat::elementString), p.dpi,
      p.xDimensionMm, p.barHeightMm, true);
  const EncodeConfig twoD = EncodeConfig::matrix(
      p.twoDSymbology, sgtin.encodeWith(sgtin.serial, SgtinFormat::digitalLink), p.ecLevel, p.dpi,
      p.xDimensionMm, p.logoSideMm, p.logoEcBudget);
  // Both sizes are computed here, and hasSize, outer and warnings read these stored results rather
  // than sizing again.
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

bool CombinedLabel::hasSize() const {
  return oneDSize.hasSize() && twoDSize.hasSize() && layoutProblems().empty();
}

std::vector<std::string> CombinedLabel::layoutProblems() const {
  std::vector<std::string> problems;
  for (auto problem :
       {labelLengthProblem(kGapName, gapMm), labelLengthProblem(kPaddingName, paddingMm)}) {
    if (problem) problems.push_back(std::move(*problem));
  }
  return problems;
}

PhysicalSize CombinedLabel::outer() const {
  const double dpi = oneD.dpi;
  // Within the parameters' ranges every sum below stays far inside the integer range.
  if (!hasSize()) return PhysicalSize{.dpi = dpi};
  const std::int64_t pad = Dpi::dots(paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(gapMm, dpi);
  // The images as drawn: the 1D one with its human-readable line and quiet zones.
  const PhysicalSize& a = oneDSize.drawn;
  const PhysicalSize& b = twoDSize.drawn;
  // Example in dots with pad 20 and gap 30: drawn sizes 400x300 and 200x200 give 440x570 when
  // stacked, and 670x340 side by side.
  if (arrangement == LabelArrangement::stacked) {
    return PhysicalSize::fromDots(std::max(a.widthPx, b.widthPx) + 2 * pad,
                                  a.heightPx + b.heightPx + gap + 2 * pad, dpi);
  }
  return PhysicalSize::fromDots(a.widthPx + b.widthPx + gap + 2 * pad,
                                std::max(a.heightPx, b.heightPx) + 2 * pad, dpi);
}

std::vector<std::string> CombinedLabel::warnings() const {
  std::vector<std::string> all;
  appendWarnings(all, oneDSize.warnings);
  appendWarnings(all, twoDSize.warnings);
  appendWarnings(all, layoutProblems());
  return all;
}

}  // namespace kelm
