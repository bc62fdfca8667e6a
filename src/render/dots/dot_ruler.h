// The print-calibration rulers of a bi-level export: the millimetre and inch scales below and to
// the right of the image and the vernier in the corner, drawn from the same layout as every other
// ruler, with strokes snapped to whole dots and labels in the print face.
#pragma once

#include <memory>

#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"

namespace kelm {

struct DotRuler {
  // Adds the rulers as steps of `scene`, around the contentWidth × contentHeight area at its top
  // left, into the band of rulerBandDots(dpi) to its right and below. Throws RenderError when the
  // scene has no room for them.
  static void addTo(DotScene& scene, int contentWidth, int contentHeight, double dpi,
                    const std::shared_ptr<const MonoFont>& font);
};

}  // namespace kelm
