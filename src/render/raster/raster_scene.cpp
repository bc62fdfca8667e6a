/*
 * Keeps a raster as an ordered list of paint steps and replays them onto any QPainter, skipping
 * each step whose reach misses the visible area. image() replays them into one white canvas a band
 * of rows at a time, each band being a view into the canvas's own memory. paintBand lets a caller
 * fill its own band buffers the same way. A nested scene is flattened into this one's steps, each
 * wrapped to shift by its offset.
 */
#include "render/raster/raster_scene.h"

#include <QPaintDevice>
#include <algorithm>
#include <cstdint>

#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"

namespace kelm {

QRectF visibleArea(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const QRectF deviceRect(0, 0, device->width(), device->height());
  // Maps the device's whole rect back through the inverse transform, so a painter translated by
  // -top for a band reports that band's rows in scene coordinates.
  QRectF area = painter.transform().inverted().mapRect(deviceRect);
  if (painter.hasClipping()) area = area.intersected(painter.clipBoundingRect());
  return area;
}

RasterScene::RasterScene(std::int64_t width, std::int64_t height) {
  // Checked in 64 bits before narrowing, so a side beyond int's range throws instead of wrapping.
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
    // Save and restore keep one step's clip, transform and pen from reaching the next step.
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
  painter.setRenderHint(QPainter::Antialiasing, !bilevel_);
  painter.setRenderHint(QPainter::TextAntialiasing, !bilevel_);
  painter.translate(0, -top);
  paint(painter);
  painter.end();
  if (bilevel_) thresholdToBlackAndWhite(band);
}

void RasterScene::thresholdToBlackAndWhite(QImage& band) {
  // Every band is opaque ARGB, one 32-bit word a dot, weighed by its luminance as qGray weighs it
  // ((11 r + 16 g + 5 b) / 32 below 128 is black), in a loop the compiler can vectorise.
  const int width = band.width();
  const int height = band.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(band.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t dot = row[x];
      const std::uint32_t weight =
          ((dot >> 16) & 0xFF) * 11 + ((dot >> 8) & 0xFF) * 16 + (dot & 0xFF) * 5;
      // Alpha is ignored and written back opaque. Example: grey 0x80 weighs 128 × 32 = 4096, which
      // is not below the 4096 limit, so it turns white; 0x7F weighs 4064 and turns black.
      row[x] = weight < 128 * 32 ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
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
