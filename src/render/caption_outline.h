// A caption as the vector formats draw it: the outlines of the glyphs the raster prints, each
// pen and baseline on the same whole dot as in the raster, so the PDF and the SVG show the same
// characters at the same places without depending on a viewer's fonts.
#pragma once

#include <vector>

#include "models/caption_layout.h"
#include "render/dots/mono_font.h"

namespace kelm {

struct CaptionOutline {
  // Closed contours in the box's unit from the label's top-left corner, y down, filled non-zero.
  std::vector<MonoFont::PathOp> ops;

  // `box` (laid out in dots) with its block's left edge at `blockLeft` and its first line's top
  // at `top`, pens and baselines on whole dots; with `onDots` false, in any unit, unrounded.
  // Throws UnshowableCharacterError for a character no face has.
  static CaptionOutline of(const MonoFont& font, const CaptionBox& box, double blockLeft,
                           double top, bool onDots = true);
};

}  // namespace kelm
