// The caption band under a single code in dots (CaptionMetrics gives it in millimetres).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "models/caption_layout.h"
#include "models/number_format.h"

namespace kelm {



// The same in dots at `dpi`: the gap and bottom margin whole, as the band's height is.
struct CaptionBandDots {
  std::int64_t gap = 0;
  std::int64_t bottomMargin = 0;
  double sideMargin = 0;
  double fontSize = 0;
};

inline CaptionBandDots captionBandDots(double dpi) {
  const auto dots = [dpi](double mm) { return mm / 25.4 * dpi; };
  return {roundHalfAway(dots(CaptionMetrics::kGapMm)),
          roundHalfAway(dots(CaptionMetrics::kBottomMarginMm)),
          dots(CaptionMetrics::kSideMarginMm), dots(CaptionMetrics::kFontSizeMm)};
}

// The width in whole dots of a label whose caption is `box` (laid out in dots) under a symbol
// `symbolWidth` dots wide: the symbol's, or the caption's with its margins rounded up.
inline std::int64_t captionLabelWidthDots(const CaptionBox& box, std::int64_t symbolWidth) {
  return std::max(symbolWidth, static_cast<std::int64_t>(std::ceil(box.labelWidth - 1e-9)));
}

}  // namespace kelm
