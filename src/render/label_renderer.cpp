#include "render/label_renderer.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "render/raster_canvas.h"
#include "render/raster_limits.h"
#include "render/raster_renderer.h"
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

QImage LabelRenderer::render(const CombinedLabel& label, const std::optional<QImage>& logo,
                             const CanvasOptions& options) {
  requireLayoutLengths(label);

  const QImage oneD = RasterRenderer::render(label.oneD);
  const QImage twoD = RasterRenderer::render(label.twoD, std::nullopt, logo);

  const double dpi = label.oneD.dpi;
  const std::int64_t pad = Dpi::dots(label.paddingMm, dpi);
  const std::int64_t gap = Dpi::dots(label.gapMm, dpi);
  const bool stacked = label.arrangement == LabelArrangement::stacked;
  const RasterSize size =
      canvasSize(label, {oneD.width(), oneD.height()}, {twoD.width(), twoD.height()});
  const std::int64_t width = size.width;
  const std::int64_t height = size.height;

  QImage canvas = RasterCanvas::blank(width + options.marginDots, height + options.marginDots);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  // Nothing reaches the margin, as on a canvas of the label's size.
  painter.setClipRect(QRect(0, 0, static_cast<int>(width), static_cast<int>(height)));
  const auto w = static_cast<double>(width);
  const auto h = static_cast<double>(height);
  const auto p = static_cast<double>(pad);
  const auto g = static_cast<double>(gap);
  if (stacked) {
    drawCentered(painter, twoD, p, p, w - 2 * p, twoD.height());
    drawCentered(painter, oneD, p, p + twoD.height() + g, w - 2 * p, oneD.height());
  } else {
    drawCentered(painter, twoD, p, p, twoD.width(), h - 2 * p);
    drawCentered(painter, oneD, p + twoD.width() + g, p, oneD.width(), h - 2 * p);
  }
  painter.end();
  return RasterCanvas::finish(std::move(canvas));
}

void LabelRenderer::drawCentered(QPainter& painter, const QImage& image, double x, double y,
                                 double w, double h) {
  painter.drawImage(QPointF(x + (w - image.width()) / 2, y + (h - image.height()) / 2), image);
}

}  // namespace kelm
