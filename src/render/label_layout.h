// Where the two codes of a combined label lie on its canvas: stacked or side by side, centred in
// their boxes within the padding, on whole dots so each keeps its exact modules.
#pragma once

#include "labels/combined_label.h"
#include "render/raster_limits.h"

namespace kelm {

struct LabelPlacement {
  RasterSize canvas;  // the label's outer size, never smaller than the codes need
  int twoDX = 0;
  int twoDY = 0;
  int oneDX = 0;
  int oneDY = 0;
};

// Throws RenderError for label lengths that cannot be laid out (negative space would overlap the
// codes or cut them off); checked before the codes are drawn.
void requireLabelLengths(const CombinedLabel& label);

// The placement for codes whose images are `oneD` and `twoD` in size. Throws RenderError for
// lengths that cannot be laid out and RasterTooLargeError when the label exceeds the raster
// limits.
LabelPlacement placeLabel(const CombinedLabel& label, RasterSize oneD, RasterSize twoD);

}  // namespace kelm
