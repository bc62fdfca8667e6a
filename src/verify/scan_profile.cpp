#include "verify/scan_profile.h"

#include <algorithm>
#include <cmath>

namespace kelm {

ScanProfile scanProfile(const GrayImage& page, PagePoint from, PagePoint to) {
  ScanProfile profile{from, to, {}};
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  const int samples = std::max(2, static_cast<int>(std::lround(length)));
  profile.reflectance.reserve(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = (i + 0.5) / samples;
    profile.reflectance.push_back(
        page.sample(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)) / 255.0);
  }
  return profile;
}

Edges edgesOf(const std::vector<double>& profile, double threshold) {
  Edges edges;
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const bool wasDark = profile[i - 1] < threshold;
    const bool isDark = profile[i] < threshold;
    if (wasDark == isDark) continue;
    const double t = (threshold - profile[i - 1]) / (profile[i] - profile[i - 1]);
    if (edges.at.empty()) edges.firstFalls = isDark;
    edges.at.push_back(static_cast<double>(i - 1) + t + 0.5);
  }
  return edges;
}

double modulePitch(const Edges& edges) { return modulePitch(std::vector<Edges>{edges}); }

double modulePitch(const std::vector<Edges>& lines) {
  std::vector<double> distances;  // like edge to like edge: a bar and a space
  for (const Edges& edges : lines) {
    for (std::size_t i = 2; i < edges.at.size(); ++i) distances.push_back(edges.at[i] - edges.at[i - 2]);
  }
  std::erase_if(distances, [](double d) { return d < 2.0; });
  if (distances.size() < 4) return 0.0;
  std::vector<double> sorted = distances;
  std::sort(sorted.begin(), sorted.end());
  // The shortest common distance is one bar and one space of a module each.
  double pitch = sorted[sorted.size() / 20] / 2.0;
  // Refine with every distance as a whole number of modules: short ones first, where a rough
  // pitch cannot miscount them.
  for (int pass = 0; pass < 3; ++pass) {
    double sum = 0;
    double modules = 0;
    const double longest = pass == 0 ? 3.5 : pass == 1 ? 6.5 : 1e9;
    for (double d : distances) {
      const double k = std::round(d / pitch);
      if (k < 2 || k > longest) continue;
      sum += d;
      modules += k;
    }
    if (modules > 0) pitch = sum / modules;
  }
  return pitch;
}

}  // namespace kelm
