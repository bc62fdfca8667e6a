// Draws a combined label: the 2D code (with the centre logo) and the GS1-128 code of the same
// item on one raster at the printer's resolution, stacked or side by side, with a gap between them
// and white padding around the pair.
#pragma once

#include <QImage>
#include <optional>

#include "labels/combined_label.h"
#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"
#include "render/raster/raster_scene.h"

namespace kelm {

class LabelRenderer {
 public:
  // The label as one opaque 8-bit ARGB image. Each symbol is rendered at one pixel per dot and
  // placed unscaled. The canvas is the label's outer size, which holds both rendered images whole
  // with the padding on every side (it is never cut smaller than they need). Throws EncoderError
  // and RenderError as RasterRenderer::render does, RenderError for a negative or non-finite gap or
  // padding, and RasterTooLargeError when the label would exceed the raster limits.
  static QImage render(const CombinedLabel& label,
                       const std::optional<QImage>& logo = std::nullopt);
  // What `render` paints, as a scene the caller can add to and paint in bands; `options` lay the
  // canvas out for a caller that paints more onto it (see RasterRenderer).
  static RasterScene scene(const CombinedLabel& label, const std::optional<QImage>& logo,
                           const CanvasOptions& options = {});
};

}  // namespace kelm
