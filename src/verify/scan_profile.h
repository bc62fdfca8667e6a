// Reflectance along a straight line through a page, a sample a pixel, and its edges: where the
// profile crosses a threshold, to a fraction of a pixel.
#pragma once

#include <vector>

#include "verify/code_finder.h"
#include "verify/gray_image.h"

namespace kelm {

struct ScanProfile {
  PagePoint from;
  PagePoint to;
  std::vector<double> reflectance;  // 0 black to 1 white, one a pixel from `from`
};

ScanProfile scanProfile(const GrayImage& page, PagePoint from, PagePoint to);

// Where the profile crosses `threshold` (0–1): positions in samples, rising (to light) and
// falling (to dark) alternating. `darkFirst` says whether the first crossing falls.
struct Edges {
  std::vector<double> at;
  bool firstFalls = true;
};
Edges edgesOf(const std::vector<double>& profile, double threshold);

// The module pitch in samples from the distances between like edges (each a whole number of
// modules, at least two), which print growth does not change; 0 when there are too few edges.
double modulePitch(const Edges& edges);
// The same over several lines through one symbol.
double modulePitch(const std::vector<Edges>& lines);

}  // namespace kelm
