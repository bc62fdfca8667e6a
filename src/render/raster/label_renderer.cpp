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
#include "render/raster/raster_renderer.h"
#include "render/render_error.h"
#include "sizing/dpi.h"

namespace kelm {

namespace {

// Label lengths that can be laid out: negative space would overlap the codes or cut them off.
void requireLayoutLengths(const CombinedLabel& label) {
  const std::vector<std::string> problems = label.layoutProblems();
  if (!problems.empty()) throw RenderError(problems.front());
}

// Dot counts are never negative here; the sum saturates so that an absurd length still reaches
// the size check, which names it, instead of overflowing.
std::int64_t sumDots(std::initializer_list<std::int64_t> parts) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t total = 0;
  for (const std::int64_t part : parts)
    total = part > kMax - total ? kMax : total + part;
  return total;
}

}  // namespace

RasterSize LabelRenderer::canvasSize(const CombinedLabel& label, RasterSize oneD, RasterSize twoD) {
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
  return RasterSize{.width = std::max(outer.widthPx, neededWidth),
                    .height = std::max(outer.heightPx, neededHeight)};
}

QImage LabelRenderer::render(const CombinedLabel& label, const std::optional<QImage>& logo) {
  return scene(label, logo).image();
}

RasterScene LabelRenderer::scene(const CombinedLabel& label, const std::optional<QImage>& logo,
                                 const CanvasOptions& options) {
  requireLayoutLengths(label);

  const RasterScene oneD = RasterRenderer::scene(label.oneD, std::nullopt, std::nullopt);
  const RasterScene twoD = RasterRenderer::scene(label.twoD, std::nullopt, logo);

  const double dpi = label.oneD.dpi;
  const std::int64_t pad = Dpi::dots(label.paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(label.gapMm, dpi);
  const bool stacked = label.arrangement == LabelArrangement::stacked;
  const RasterSize size =
      canvasSize(label, {oneD.width(), oneD.height()}, {twoD.width(), twoD.height()});
  const std::int64_t width = size.width;
  const std::int64_t height = size.height;

  RasterScene scene(width + options.marginDots, height + options.marginDots);
  // Nothing reaches the margin, as on a canvas of the label's size.
  const QRect labelRect(0, 0, static_cast<int>(width), static_cast<int>(height));
  const auto w = static_cast<double>(width);
  const auto h = static_cast<double>(height);
  const auto p = static_cast<double>(pad);
  const auto g = static_cast<double>(gap);
  if (stacked) {
    scene.add(twoD, centred(twoD, p, p, w - 2 * p, twoD.height()), labelRect);
    scene.add(oneD, centred(oneD, p, p + twoD.height() + g, w - 2 * p, oneD.height()), labelRect);
  } else {
    scene.add(twoD, centred(twoD, p, p, twoD.width(), h - 2 * p), labelRect);
    scene.add(oneD, centred(oneD, p + twoD.width() + g, p, oneD.width(), h - 2 * p), labelRect);
  }
  return scene;
}

QPoint LabelRenderer::centred(const RasterScene& part, double x, double y, double w, double h) {
  // Whole dots, halves rounded up: the codes keep their exact modules wherever they land.
  const auto dot = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  return {dot(x + (w - part.width()) / 2), dot(y + (h - part.height()) / 2)};
}

}  // namespace kelm
