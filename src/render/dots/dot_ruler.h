// The print-calibration rulers of a bi-level export: the millimetre and inch scales below and to
// the right of the image and the vernier in the corner, drawn from the same layout as every other
// ruler, with strokes snapped to whole dots and labels in the print face.
#pragma once

#include <memory>

#include "render/ruler_layout.h"

#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"

namespace kelm {

struct DotRuler {
  // Adds the rulers as steps of `scene`, around the contentWidth × contentHeight area at its top
  // left, into the band of rulerBandDots(dpi) to its right and below. Throws RenderError when the
  // scene has no room for them.
  static void addTo(DotScene& scene, int contentWidth, int contentHeight, double dpi,
                    const std::shared_ptr<const MonoFont>& font);

  // Adds `drawing` as a step of `scene` with its box's top-left corner (leftMm, topMm) from the
  // scene's, every stroke and label placed on the dot grid from its exact place there (as a page
  // printed at `dpi` places them), cut off at `clip`.
  static void addDrawing(DotScene& scene, RulerDrawing drawing, double leftMm, double topMm,
                         DotRect clip, double dpi, const std::shared_ptr<const MonoFont>& font);

  // The print face's measurements at the labels' size, as the rulers' layout needs them.
  static RulerFont measure(const MonoFont& font, double dpi);
};

}  // namespace kelm
