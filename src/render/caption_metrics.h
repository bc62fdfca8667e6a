// The caption band under a single code, as the PNG and the SVG lay it out: the gap above the
// text, the margins beside and below it, the font size and the line height.
#pragma once

#include <cstdint>

#include "models/number_format.h"

namespace kelm {

struct CaptionMetrics {
  static constexpr double kGapMm = 2.5;
  static constexpr double kSideMarginMm = 1.5;
  static constexpr double kBottomMarginMm = 1.5;
  static constexpr double kFontSizeMm = 2.2;
  static constexpr double kLineHeight = 1.3;  // in font sizes
};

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

}  // namespace kelm
