/*
 * Renders a combined label by making a separate scene for each code: the 1D one with no caption or
 * logo, the 2D one with the logo. placeLabel takes both scenes' sizes and returns the canvas size
 * and the offset of each code. Both scenes are then copied into one new scene, and render paints
 * that scene to an image.
 */
#include "render/raster/label_renderer.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"
#include "render/label_layout.h"
#include "render/raster/raster_renderer.h"
#include "render/render_error.h"
#include "sizing/dpi.h"

namespace kelm {

QImage LabelRenderer::render(const CombinedLabel& label, const std::optional<QImage>& logo) {
  return scene(label, logo).image();
}

RasterScene LabelRenderer::scene(const CombinedLabel& label, const std::optional<QImage>& logo,
                                 const CanvasOptions& options) {
  // The label's lengths are checked before either symbol is rendered.
  requireLabelLengths(label);
  const RasterScene oneD = RasterRenderer::scene(label.oneD, std::nullopt, std::nullopt);
  // Only the 2D code receives the logo.
  const RasterScene twoD = RasterRenderer::scene(label.twoD, std::nullopt, logo);
  const LabelPlacement at =
      placeLabel(label, {oneD.width(), oneD.height()}, {twoD.width(), twoD.height()});

  // The margin is added to the right and below the canvas.
  RasterScene scene(at.canvas.width + options.marginDots, at.canvas.height + options.marginDots);
  // Nothing reaches the margin, as on a canvas of the label's size.
  const QRect labelRect(0, 0, static_cast<int>(at.canvas.width),
                        static_cast<int>(at.canvas.height));
  // Both codes are clipped to the label's rectangle, so the margin stays white for whatever the
  // caller paints there.
  scene.add(twoD, QPoint(at.twoDX, at.twoDY), labelRect);
  scene.add(oneD, QPoint(at.oneDX, at.oneDY), labelRect);
  return scene;
}

}  // namespace kelm
