#include "verify/gray_image.h"

#include <algorithm>
#include <cmath>

namespace kelm {

double GrayImage::sample(double x, double y) const {
  const double fx = x - 0.5;
  const double fy = y - 0.5;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const double ax = fx - x0;
  const double ay = fy - y0;
  // Past the edge the paper goes on as the edge is.
  const auto value = [&](int px, int py) -> double {
    return at(std::clamp(px, 0, width - 1), std::clamp(py, 0, height - 1));
  };
  return (1 - ay) * ((1 - ax) * value(x0, y0) + ax * value(x0 + 1, y0)) +
         ay * ((1 - ax) * value(x0, y0 + 1) + ax * value(x0 + 1, y0 + 1));
}

}  // namespace kelm
