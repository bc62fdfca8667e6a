#include "ui/ruler_strip.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace kelm {
namespace {

constexpr double kMinTickSpacing = 0.25;
const QColor kInk(0x11, 0x11, 0x11);

bool drawable(double step, double extent) {
  return std::isfinite(step) && step >= kMinTickSpacing && std::isfinite(extent) && extent >= 0;
}

}  // namespace

RulerStrip::RulerStrip(double pxPerMm, double length, bool horizontal, QWidget* parent)
    : QWidget(parent), pxPerMm_(pxPerMm), length_(length), horizontal_(horizontal) {
  setScale(pxPerMm, length);
}

void RulerStrip::setScale(double pxPerMm, double length) {
  const bool repaint = pxPerMm != pxPerMm_;
  pxPerMm_ = pxPerMm;
  length_ = length;
  const int along = static_cast<int>(std::lround(std::max(0.0, length)));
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
    const auto last = static_cast<long long>(std::floor(extent / pxPerMm));
    for (long long i = 0; i <= last; ++i) {
      RulerMark mark{.position = i * pxPerMm, .length = 4};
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
  const double step = pxPerMm * 25.4 / 16;
  if (drawable(step, extent)) {
    const auto last = static_cast<long long>(std::floor(extent / step));
    for (long long i = 0; i <= last; ++i) {
      RulerMark mark{.position = i * step, .length = 3, .inch = true};
      if (i % 16 == 0) {
        mark.length = 11;
        mark.thick = true;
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

void RulerStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font("monospace");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(8);
  painter.setFont(font);
  const QPen thin(kInk, 0.7);
  const QPen thick(kInk, 1.2);
  const double extent = horizontal_ ? width() : height();
  const double t = kThickness;
  for (const RulerMark& mark : marks(pxPerMm_, extent)) {
    painter.setPen(mark.thick ? thick : thin);
    const double p = mark.position;
    const double from = mark.inch ? t - mark.length : 0;
    const double to = mark.inch ? t : mark.length;
    if (horizontal_) {
      painter.drawLine(QPointF(p, from), QPointF(p, to));
    } else {
      painter.drawLine(QPointF(from, p), QPointF(to, p));
    }
    if (mark.label.isEmpty()) continue;
    painter.setPen(kInk);
    const QPointF topLeft =
        horizontal_ ? QPointF(p + 1, mark.inch ? 17 : 11) : QPointF(mark.inch ? 14 : 9, p + 1);
    painter.drawText(QRectF(topLeft, QSizeF(1000, 1000)), Qt::AlignLeft | Qt::AlignTop, mark.label);
  }
}

}  // namespace kelm
