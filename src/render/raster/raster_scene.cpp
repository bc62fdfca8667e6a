#include "render/raster/raster_scene.h"

#include <QPaintDevice>
#include <algorithm>

#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"

namespace kelm {

QRectF visibleArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const QRectF deviceRect(0, 0, device->width(), device->height());
  QRectF area = painter.transform().inverted().mapRect(deviceRect);
  if (painter.hasClipping()) area = area.intersected(painter.clipBoundingRect());
  return area;
}

RasterScene::RasterScene(std::int64_t width, std::int64_t height) {
  requireRasterSize(width, height);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

void RasterScene::add(QRect reach, std::optional<QRect> clip, Paint paint, int bandRows) {
  steps_.push_back({reach, clip, std::move(paint)});
  bandRows_ = std::max(bandRows_, bandRows);
}

void RasterScene::add(const RasterScene& part, QPoint offset, QRect clip) {
  for (const Step& step : part.steps_) {
    const QRect partClip = step.clip ? step.clip->translated(offset) & clip : clip;
    steps_.push_back({step.reach.translated(offset) & clip, partClip,
                      [paint = step.paint, offset](QPainter& painter) {
                        painter.translate(offset);
                        paint(painter);
                      }});
  }
  bandRows_ = std::max(bandRows_, part.bandRows_);
  colour_ = colour_ || part.colour_;
}

void RasterScene::paint(QPainter& painter) const {
  const QRectF visible = visibleArea(painter);
  for (const Step& step : steps_) {
    if (!visible.intersects(QRectF(step.reach))) continue;
    painter.save();
    if (step.clip) painter.setClipRect(*step.clip, Qt::IntersectClip);
    step.paint(painter);
    painter.restore();
  }
}

int RasterScene::bandRows() const {
  return std::max(kBandRows, bandRows_);
}

void RasterScene::paintBand(QImage& band, int top) const {
  QPainter painter(&band);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(0, -top);
  paint(painter);
  painter.end();
}

QImage RasterScene::image() const {
  QImage canvas = RasterCanvas::blank(width_, height_);
  const int rows = bandRows();
  for (int top = 0; top < height_; top += rows) {
    // A view of the band's rows in the canvas's own memory.
    QImage band(canvas.scanLine(top), width_, std::min(rows, height_ - top), canvas.bytesPerLine(),
                canvas.format());
    paintBand(band, top);
  }
  return RasterCanvas::finish(std::move(canvas));
}

}  // namespace kelm
