/*
 * Paints one raster on white paper with a ringed shadow. setRaster takes the dots, the worker's
 * shrunk copy and the scales, and rescale changes only the scale. Both resize the widget to the
 * print plus its shadow. The paint draws the shrunk copy when there is one; otherwise it draws
 * only the dots under the dirty area.
 */
#include "ui/print_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelm {

PrintView::PrintView(int* paints, QWidget* parent) : QWidget(parent), paints_(paints) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PrintView::setRaster(const PreviewRaster& raster) {
  dots_ = raster.dots;
  shrunk_ = raster.shrunk;
  // Records the scale the shrunk copy was made for, or 0 when there is none, so the paint can tell
  // when it no longer fits.
  shrunkScale_ = raster.shrunk.isNull() ? 0 : raster.scale;
  scale_ = raster.scale;
  resizeToPrint();
  update();
}

void PrintView::rescale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  resizeToPrint();
  update();
}

QRectF PrintView::printRect() const {
  const double ratio = devicePixelRatioF();
  // Logical size is dots × scale / ratio: 600 dots at scale 2 and ratio 2 give 600.
  return {static_cast<double>(kShadow), static_cast<double>(kShadow),
          dots_.width() * scale_ / ratio, dots_.height() * scale_ / ratio};
}

void PrintView::resizeToPrint() {
  const QRectF print = printRect();
  // Rounded up to whole pixels, with the shadow added on both sides.
  setFixedSize(static_cast<int>(std::ceil(print.width())) + 2 * kShadow,
               static_cast<int>(std::ceil(print.height())) + 2 * kShadow);
}

void PrintView::paintEvent(QPaintEvent* event) {
  ++*paints_;
  QPainter painter(this);
  const QRectF paper = printRect();
  // A soft shadow: rings of falling opacity, as the window's cards have.
  painter.setPen(Qt::NoPen);
  for (int ring = kShadow; ring >= 1; --ring) {
    const double share = 1.0 - static_cast<double>(ring) / (kShadow + 1);
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(0x22 * share * share / 3)));
    // Each ring is offset 2 px down, so the shadow falls below the paper.
    painter.drawRect(paper.adjusted(-ring, -ring + 2, ring, ring + 2));
  }
  painter.fillRect(paper, Qt::white);
  if (dots_.isNull()) return;

  const double ratio = devicePixelRatioF();
  if (!shrunk_.isNull()) {
    if (shrunkScale_ == scale_) {
      QImage shown = shrunk_;
      shown.setDevicePixelRatio(ratio);
      // At the image's own device pixel ratio, each shrunk pixel lands on one device pixel.
      painter.drawImage(paper.topLeft(), shown);
    } else {
      // Shrunk for another scale: stretched until the one for this scale arrives.
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(paper, shrunk_);
    }
    return;
  }
  // Shrinking a large raster here would hold the window up: it waits for the worker's.
  if (scale_ < 1 && static_cast<double>(dots_.width()) * dots_.height() > kMaxShrunkHere) return;
  // Only the dots under the dirty area are drawn: a page magnified is far larger than the pane.
  const QRectF dirty = QRectF(event->rect()).intersected(paper);
  if (dirty.isEmpty()) return;
  // Dots per logical pixel: ratio 2 at scale 4 gives 0.5.
  const double dotsPerPx = ratio / scale_;
  // Floor and ceil widen the dirty area to whole dots, clipped to the raster.
  const QRect source =
      QRect(QPoint(static_cast<int>(std::floor((dirty.left() - paper.left()) * dotsPerPx)),
                   static_cast<int>(std::floor((dirty.top() - paper.top()) * dotsPerPx))),
            QPoint(static_cast<int>(std::ceil((dirty.right() - paper.left()) * dotsPerPx)),
                   static_cast<int>(std::ceil((dirty.bottom() - paper.top()) * dotsPerPx))))
          .intersected(dots_.rect());
  if (source.isEmpty()) return;
  const QRectF target(paper.left() + source.left() / dotsPerPx,
                      paper.top() + source.top() / dotsPerPx, source.width() / dotsPerPx,
                      source.height() / dotsPerPx);
  // Whole magnifications are drawn without smoothing, so each dot stays a sharp square.
  const bool whole = scale_ >= 1 && scale_ == std::floor(scale_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
  painter.drawImage(target, dots_.copy(source).convertToFormat(QImage::Format_RGB32));
}

}  // namespace kelm
