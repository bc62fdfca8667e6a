/*
 * Steps the zoom along kSteps. in and out start from the set percentage, or from Fit's, and take
 * the next step beyond a 0.1 % tolerance, stopping at the end steps.
 */
#include "ui/preview_zoom.h"

#include <iterator>

namespace kelm {

PreviewZoom PreviewZoom::in(double fitPercent) const {
  const double now = percent_.value_or(fitPercent);
  for (double step : kSteps)
    if (step > now * 1.001) return percent(step);
  return percent(std::prev(std::end(kSteps))[0]);
}

PreviewZoom PreviewZoom::out(double fitPercent) const {
  const double now = percent_.value_or(fitPercent);
  for (auto step = std::rbegin(kSteps); step != std::rend(kSteps); ++step)
    if (*step < now * 0.999) return percent(*step);
  return percent(kSteps[0]);
}

QString PreviewZoom::label() const {
  if (!percent_) return QStringLiteral("Fit");
  // Four significant digits: 150 shows as "150 %" and 33.333 as "33.33 %".
  return QString::number(*percent_, 'g', 4) + QStringLiteral(" %");
}

}  // namespace kelm
