#include "render/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "render/render_error.h"
#include "sizing/dpi.h"

namespace kelm {

namespace {

// Dot counts are never negative here; the sum saturates so that an absurd length still reaches
// the size check, which names it, instead of overflowing.
std::int64_t sumDots(std::initializer_list<std::int64_t> parts) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t total = 0;
  for (const std::int64_t part : parts)
    total = part > kMax - total ? kMax : total + part;
  return total;
}

// Whole dots, halves rounded up: the codes keep their exact modules wherever they land.
int centred(double start, double room, std::int64_t size) {
  return static_cast<int>(std::floor(start + (room - static_cast<double>(size)) / 2 + 0.5));
}

}  // namespace

void requireLabelLengths(const CombinedLabel& label) {
  const std::vector<std::string> problems = label.layoutProblems();
  if (!problems.empty()) throw RenderError(problems.front());
}

LabelPlacement placeLabel(const CombinedLabel& label, RasterSize oneD, RasterSize twoD) {
  requireLabelLengths(label);
  const double dpi = label.oneD.dpi;
  const std::int64_t pad = Dpi::dots(label.paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(label.gapMm, dpi);
  const bool stacked = label.arrangement == LabelArrangement::stacked;

  // The room the two images need with the padding on every side; checked before the outer size
  // is read.
  const std::int64_t neededWidth = stacked ? sumDots({pad, pad, std::max(oneD.width, twoD.width)})
                                           : sumDots({pad, pad, twoD.width, gap, oneD.width});
  const std::int64_t neededHeight = stacked
                                        ? sumDots({pad, pad, twoD.height, gap, oneD.height})
                                        : sumDots({pad, pad, std::max(oneD.height, twoD.height)});
  requireRasterSize(neededWidth, neededHeight);
  const PhysicalSize outer = label.outer();
  LabelPlacement at;
  at.canvas = {std::max(outer.widthPx, neededWidth), std::max(outer.heightPx, neededHeight)};

  const auto w = static_cast<double>(at.canvas.width);
  const auto h = static_cast<double>(at.canvas.height);
  const auto p = static_cast<double>(pad);
  const auto g = static_cast<double>(gap);
  if (stacked) {
    at.twoDX = centred(p, w - 2 * p, twoD.width);
    at.twoDY = centred(p, static_cast<double>(twoD.height), twoD.height);
    at.oneDX = centred(p, w - 2 * p, oneD.width);
    at.oneDY = centred(p + static_cast<double>(twoD.height) + g,
                       static_cast<double>(oneD.height), oneD.height);
  } else {
    at.twoDX = centred(p, static_cast<double>(twoD.width), twoD.width);
    at.twoDY = centred(p, h - 2 * p, twoD.height);
    at.oneDX = centred(p + static_cast<double>(twoD.width) + g, static_cast<double>(oneD.width),
                       oneD.width);
    at.oneDY = centred(p, h - 2 * p, oneD.height);
  }
  return at;
}

}  // namespace kelm
