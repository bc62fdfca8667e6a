#include "sizing/logo_ec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "models/number_format.h"

namespace kelm {

namespace {
// Modules lost around the logo on each side: one of dead-space margin, one of grazed codewords.
constexpr double kMarginModules = 2;
// The most of the correctable codewords a logo may hide, whatever the budget share: the decoder
// spends the rest on the codewords the logo grazes and on print and scan defects. Measured with
// zxing-cpp over QR versions 1–40 at every level and every Data Matrix size, the worst case still
// read with 0.72 of them hidden.
constexpr double kMaxHiddenShare = 0.6;
}  // namespace

LogoBudget LogoEc::evaluate(double logoSideMm, double budgetShare, const LogoArea& area) {
  const double s = area.symbolSideMm;
  const double share = std::clamp(budgetShare, 0.0, kMaxHiddenShare);  // NaN stays NaN: no logo
  const double hidden = area.correctable * share * area.codewordShare;
  const double largest = s * std::sqrt(hidden) - 2 * kMarginModules * area.moduleMm;
  // The limit is the side every message states, in tenths of a millimetre rounded down, so a
  // logo at the stated figure is within it and one above it is not. A side under one module
  // hides less than the dead space around it already does: no logo.
  double maxSafe = largest > 0 ? std::strtod(fixedDecimalDown(largest, 1).c_str(), nullptr) : 0;
  if (!(maxSafe >= area.moduleMm)) maxSafe = 0;
  const double ratio = s > 0 ? logoSideMm / s : 0.0;
  const double maxRatio = s > 0 ? maxSafe / s : 0.0;
  return LogoBudget{
      .coverage = ratio * ratio,
      .allowed = maxRatio * maxRatio,
      .maxSafeMm = maxSafe,
  };
}

double LogoEc::qrCodewordShare(int version) {
  // ISO/IEC 18004: modules left once finders, separators, timing, alignment patterns, format
  // and version information are placed.
  int modules = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const int alignments = version / 7 + 2;
    modules -= (25 * alignments - 10) * alignments - 55;
    if (version >= 7) modules -= 36;
  }
  const double side = 4.0 * version + 17;
  return modules / (side * side);
}

double LogoEc::dataMatrixCodewordShare(int size, int codewords) {
  return 8.0 * codewords / (static_cast<double>(size) * size);
}

}  // namespace kelm
