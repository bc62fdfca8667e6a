/*
 * Draws a white strip with millimetre ticks from one edge and sixteenth-inch ticks from the other,
 * numbered every 10 mm and every inch. marks computes the ticks and placeLabels the label
 * rectangles; both are static and depend only on the scale, the length and, for labels, the font
 * metrics. paintEvent calls them in that order on each paint, drawing ticks first and labels over
 * them. setScale fixes the strip's size to the length and repaints when the scale changes.
 */
#include "ui/ruler_strip.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace kelm {
namespace {

// Any scale whose ticks would stand closer than this many logical pixels is skipped in marks.
constexpr double kMinTickSpacing = 0.25;
const QColor kInk(0x11, 0x11, 0x11);

// Also rejects NaN, infinity and negative extents, so the tick loops in marks always end.
bool drawable(double step, double extent) {
  return std::isfinite(step) && step >= kMinTickSpacing && std::isfinite(extent) && extent >= 0;
}

}  // namespace

RulerStrip::RulerStrip(double pxPerMm, double length, bool horizontal, QWidget* parent)
    : QWidget(parent), pxPerMm_(pxPerMm), length_(length), horizontal_(horizontal) {
  // The members already hold these values, so setScale sees no change of scale and only sizes the
  // widget.
  setScale(pxPerMm, length);
}

void RulerStrip::setScale(double pxPerMm, double length) {
  // Only a change of scale asks for a repaint here; a new length acts through setFixedSize.
  const bool repaint = pxPerMm != pxPerMm_;
  pxPerMm_ = pxPerMm;
  length_ = length;
  // The length is rounded and kept at least 0, plus one pixel for the end tick: 60.4 gives 61.
  const int along = static_cast<int>(std::lround(std::max(0.0, length))) + 1;
  if (horizontal_) {
    setFixedSize(along, kThickness);
  } else {
    setFixedSize(kThickness, along);
  }
  if (repaint) update();
}

std::vector<RulerMark> RulerStrip::marks(double pxPerMm, double extent) {
  std::vector<RulerMark> marks;
  if (drawable(pxPerMm, extent)) {
    // For example, an extent of 100 at 3.78 px/mm gives floor(26.46) = 26, so ticks 0 to 26 mm.
    const auto last = static_cast<long long>(std::floor(extent / pxPerMm));
    for (long long i = 0; i <= last; ++i) {
      RulerMark mark{.position = i * pxPerMm, .length = 4};
      // Every 10th tick is 11 px long, thick and numbered, except 0. Every 5th is 7 px, and the
      // rest are 4 px.
      if (i % 10 == 0) {
        mark.length = 11;
        mark.thick = true;
        if (i > 0) mark.label = QString::number(i);
      } else if (i % 5 == 0) {
        mark.length = 7;
      }
      marks.push_back(mark);
    }
  }
  // One sixteenth of an inch in pixels: at 3.78 px/mm, 3.78 × 25.4 / 16 ≈ 6.0.
  const double step = pxPerMm * 25.4 / 16;
  if (drawable(step, extent)) {
    const auto last = static_cast<long long>(std::floor(extent / step));
    for (long long i = 0; i <= last; ++i) {
      RulerMark mark{.position = i * step, .length = 3, .inch = true};
      if (i % 16 == 0) {
        mark.length = 11;
        mark.thick = true;
        // The label is in whole inches: tick 32 reads 2".
        if (i > 0) mark.label = QString::number(i / 16) + '"';
      } else if (i % 8 == 0) {
        mark.length = 8;
      } else if (i % 4 == 0) {
        mark.length = 5;
      }
      marks.push_back(mark);
    }
  }
  return marks;
}

QFont RulerStrip::labelFont() {
  QFont font("monospace");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(8);
  return font;
}

std::vector<PlacedLabel> RulerStrip::placeLabels(const std::vector<RulerMark>& marks,
                                                 double extent, bool horizontal,
                                                 const QFontMetricsF& metrics) {
  const double t = kThickness;
  // One pixel longer than the extent, matching the size setScale gives the widget.
  const double along = extent + 1;  // the strip's length
  const double height = std::ceil(metrics.height());
  std::vector<PlacedLabel> placed;
  // A rectangle fits only inside the strip and at least a pixel clear of every label already
  // placed, so earlier labels win.
  const auto fits = [&](const QRectF& r) {
    const QRectF strip = horizontal ? QRectF(0, 0, along, t) : QRectF(0, 0, t, along);
    if (!strip.contains(r)) return false;
    for (const PlacedLabel& other : placed)
      if (other.rect.adjusted(-1, -1, 1, 1).intersects(r)) return false;
    return true;
  };
  // Millimetres first, then inches: both scales' labels share the band between their ticks.
  for (const bool inch : {false, true}) {
    for (const RulerMark& mark : marks) {
      if (mark.inch != inch || mark.label.isEmpty()) continue;
      const double width = std::ceil(metrics.horizontalAdvance(mark.label)) + 1;
      const double p = mark.position;
      std::vector<QRectF> tries;
      if (horizontal) {
        // Between the millimetre ticks hanging from the top and the inch ticks rising from the
        // bottom, beside the labelled tick: after it, or before it near the end.
        const double top = 11.5;
        // 11.5 px is just past the 11-px long millimetre ticks. The label tries the side after the
        // tick first, then the side before it.
        tries = {QRectF(p + 1.5, top, width, height), QRectF(p - 1.5 - width, top, width, height)};
      } else {
        // Millimetres to the right of the short ticks, inches against the far edge; below the
        // labelled tick, or above it near the end.
        const double left = inch ? t - width : 8;
        // Below the tick first, then above it.
        tries = {QRectF(left, p + 1, width, height), QRectF(left, p - 1 - height, width, height)};
      }
      for (const QRectF& r : tries) {
        // A label that fits neither place is dropped.
        if (!fits(r)) continue;
        placed.push_back({mark.label, r, inch});
        break;
      }
    }
  }
  return placed;
}

void RulerStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Antialiasing keeps the 0.7-px and 1.2-px pens from snapping to whole pixels.
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = labelFont();
  painter.setFont(font);
  const QPen thin(kInk, 0.7);
  const QPen thick(kInk, 1.2);
  const double extent = std::max(0.0, length_);
  const double t = kThickness;
  const std::vector<RulerMark> all = marks(pxPerMm_, extent);
  for (const RulerMark& mark : all) {
    painter.setPen(mark.thick ? thick : thin);
    const double p = mark.position;
    // Inch ticks run from t − length to the far edge t; millimetre ticks run from 0 to their
    // length.
    const double from = mark.inch ? t - mark.length : 0;
    const double to = mark.inch ? t : mark.length;
    if (horizontal_) {
      painter.drawLine(QPointF(p, from), QPointF(p, to));
    } else {
      painter.drawLine(QPointF(from, p), QPointF(to, p));
    }
  }
  // Each label on a white ground, so the ticks it stands on never cross its text.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const PlacedLabel& label :
       placeLabels(all, extent, horizontal_, QFontMetricsF(font, this))) {
    painter.fillRect(label.rect, Qt::white);
    painter.setPen(kInk);
    painter.drawText(label.rect, Qt::AlignCenter, label.text);
  }
}

}  // namespace kelm
