// The caption band under a single code, as the PNG and the SVG lay it out: the gap above the
// text, the margins beside and below it, the font size and the line height.
#pragma once

namespace kelm {

struct CaptionMetrics {
  static constexpr double kGapMm = 2.5;
  static constexpr double kSideMarginMm = 1.5;
  static constexpr double kBottomMarginMm = 1.5;
  static constexpr double kFontSizeMm = 2.2;
  static constexpr double kLineHeight = 1.3;  // in font sizes
};

}  // namespace kelm
