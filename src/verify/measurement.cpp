#include "verify/measurement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "symbols/datamatrix_capacity.h"
#include "verify/scan_profile.h"

namespace kelm {
namespace {

PagePoint operator+(PagePoint a, PagePoint b) { return {a.x + b.x, a.y + b.y}; }
PagePoint operator-(PagePoint a, PagePoint b) { return {a.x - b.x, a.y - b.y}; }
PagePoint operator*(double k, PagePoint a) { return {k * a.x, k * a.y}; }
double length(PagePoint a) { return std::hypot(a.x, a.y); }
PagePoint unit(PagePoint a) {
  const double l = length(a);
  return l > 0 ? PagePoint{a.x / l, a.y / l} : PagePoint{1, 0};
}

// Every side the symbology allows, smallest first.
std::vector<int> candidateSides(Symbology symbology) {
  std::vector<int> sides;
  if (symbology == Symbology::qrCode) {
    for (int version = 1; version <= 40; ++version) sides.push_back(4 * version + 17);
  } else {
    for (const DmSize& size : DataMatrixCapacity::sizes()) sides.push_back(size.size);
  }
  return sides;
}

// Whether module (row, column) of an n × n grid in orientation `o` is dark, as the symbology's
// fixed patterns have it; -1 where they say nothing.
int patternModule(Symbology symbology, int n, int row, int column) {
  if (symbology == Symbology::dataMatrix) {
    if (column == 0 || row == n - 1) return 1;                  // the L
    if (row == 0) return column % 2 == 0 ? 1 : 0;              // top clock track
    if (column == n - 1) return (n - 1 - row) % 2 == 0 ? 1 : 0;  // right clock track
    return -1;
  }
  // QR: three finders with their separators, and the timing patterns between them.
  const auto finder = [](int r, int c) -> int {
    if (r == 7 || c == 7) return 0;  // separator
    const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
    return ring == 2 ? 0 : 1;
  };
  if (row <= 7 && column <= 7) return finder(row, column);
  if (row <= 7 && column >= n - 8) return finder(row, n - 1 - column);
  if (row >= n - 8 && column <= 7) return finder(n - 1 - row, column);
  if (row == 6) return column % 2 == 0 ? 1 : 0;
  if (column == 6) return row % 2 == 0 ? 1 : 0;
  return -1;
}

// The share of fixed-pattern modules sampled as they should be, in the best of the eight
// orientations.
double structureScore(const GrayImage& page, PagePoint origin, PagePoint width, PagePoint height, int n,
                      Symbology symbology, int threshold) {
  std::vector<std::uint8_t> dark(static_cast<std::size_t>(n) * n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const PagePoint p = origin + ((c + 0.5) / n) * width + ((r + 0.5) / n) * height;
      dark[static_cast<std::size_t>(r) * n + c] = page.sample(p.x, p.y) < threshold;
    }
  }
  double best = 0;
  for (int o = 0; o < 8; ++o) {
    int right = 0, counted = 0;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        const GridCell cell = orientedCell(r, c, n, o);
        const int expected = patternModule(symbology, n, cell.row, cell.column);
        if (expected < 0) continue;
        ++counted;
        right += dark[static_cast<std::size_t>(r) * n + c] == expected;
      }
    }
    if (counted > 0) best = std::max(best, static_cast<double>(right) / counted);
  }
  return best;
}

// The light margin beyond `edge` along `outward`, in pixels, sampled across `span` (the side's
// extent) and capped at `limit`: the distance to the nearest dark sample.
double lightMargin(const GrayImage& page, PagePoint edgeStart, PagePoint edgeEnd, PagePoint outward,
                   double limit, double threshold) {
  double margin = limit;
  const int across = std::max(2, static_cast<int>(length(edgeEnd - edgeStart)));
  for (int i = 0; i <= across; i += 1) {
    const PagePoint at = edgeStart + (static_cast<double>(i) / across) * (edgeEnd - edgeStart);
    for (double d = 1.0; d < margin; d += 1.0) {
      const PagePoint p = at + d * outward;
      if (p.x < 0 || p.y < 0 || p.x >= page.width || p.y >= page.height) break;  // the page's edge
      if (page.sample(p.x, p.y) / 255.0 < threshold) {
        margin = d - 0.5;
        break;
      }
    }
  }
  return margin;
}

std::optional<Measurement> measureLinear(const GrayImage& page, const FoundCode& code, double threshold) {
  // zxing-cpp places a linear code on the line it read: left and right ends of its bars.
  const PagePoint left = 0.5 * (code.corners[0] + code.corners[3]);
  const PagePoint right = 0.5 * (code.corners[1] + code.corners[2]);
  const PagePoint along = unit(right - left);
  const double width = length(right - left);
  const PagePoint from = left - (0.25 * width + 8) * along;
  const PagePoint to = right + (0.25 * width + 8) * along;
  const ScanProfile profile = scanProfile(page, from, to);
  const Edges edges = edgesOf(profile.reflectance, threshold);
  const double pitch = modulePitch(edges);
  if (pitch <= 0 || edges.at.size() < 4) return std::nullopt;
  // The bars are the edges nearest the read line's ends.
  const double readStart = length(left - from) - 2 * pitch;
  const double readEnd = length(right - from) + 2 * pitch;
  std::size_t first = 0;
  while (first < edges.at.size() && (edges.at[first] < readStart || (first % 2 == 0) != edges.firstFalls)) ++first;
  std::size_t last = edges.at.size();
  while (last > first + 1 && (edges.at[last - 1] > readEnd || ((last - 1) % 2 == 0) == edges.firstFalls)) --last;
  if (last <= first + 1) return std::nullopt;
  const double barsFrom = edges.at[first];
  const double barsTo = edges.at[last - 1];
  Measurement m;
  m.modulePx = pitch;
  m.columns = static_cast<int>(std::lround((barsTo - barsFrom) / pitch));
  m.rows = 1;
  const int minimum = code.symbology ? quietZoneModules(*code.symbology) : 10;
  const double limit = (minimum + 2) * pitch;
  const PagePoint normal{-along.y, along.x};
  const double halfHeight = 0.25 * std::max(length(code.corners[3] - code.corners[0]), 4 * pitch);
  const PagePoint startEdge = from + barsFrom * along;
  const PagePoint endEdge = from + barsTo * along;
  const auto side = [&](const char* name, PagePoint edge, PagePoint outward) {
    const double px = lightMargin(page, edge - halfHeight * normal, edge + halfHeight * normal,
                                  outward, limit, threshold);
    m.quietZones.push_back({name, px / pitch, minimum});
  };
  side("left", startEdge, -1.0 * along);
  side("right", endEdge, along);
  if (page.dpi > 0) m.xDimensionMm = pitch / page.dpi * 25.4;
  return m;
}

std::optional<Measurement> measureMatrix(const GrayImage& page, const FoundCode& code, int pageThreshold) {
  const std::optional<SymbolGrid> grid = matrixGrid(page, code, pageThreshold);
  if (!grid) return std::nullopt;
  Measurement m;
  m.columns = grid->columns;
  m.rows = grid->rows;
  m.modulePx = 0.5 * (length(grid->across) + length(grid->down));
  const int minimum = quietZoneModules(*code.symbology);
  const double limit = (minimum + 2) * m.modulePx;
  const double threshold = pageThreshold / 255.0;
  const PagePoint o = grid->origin;
  const PagePoint w = static_cast<double>(grid->columns) * grid->across;
  const PagePoint h = static_cast<double>(grid->rows) * grid->down;
  const PagePoint a = unit(grid->across);
  const PagePoint d = unit(grid->down);
  const auto side = [&](const char* name, PagePoint p, PagePoint q, PagePoint outward) {
    m.quietZones.push_back({name, lightMargin(page, p, q, outward, limit, threshold) / m.modulePx, minimum});
  };
  side("left", o, o + h, -1.0 * a);
  side("right", o + w, o + w + h, a);
  side("top", o, o + w, -1.0 * d);
  side("bottom", o + h, o + w + h, d);
  if (page.dpi > 0) m.xDimensionMm = m.modulePx / page.dpi * 25.4;
  return m;
}

}  // namespace

bool Measurement::quietZonesEnough() const {
  return std::all_of(quietZones.begin(), quietZones.end(), [](const QuietZone& q) { return q.enough(); });
}

std::optional<SymbolGrid> matrixGrid(const GrayImage& page, const FoundCode& code, int threshold) {
  if (!code.readable || !code.symbology || !is2D(*code.symbology)) return std::nullopt;
  const PagePoint tl = code.corners[0];
  const PagePoint u = code.corners[1] - tl;
  const PagePoint v = code.corners[3] - tl;
  const double det = u.x * v.y - u.y * v.x;
  if (std::abs(det) < 1.0) return std::nullopt;
  // Every dark sample near the found outline, in the outline's own coordinates: the extremes
  // are the symbol's outer edges (finder patterns and clock tracks reach every side).
  const double slack = 0.04;
  double aMin = 1e9, aMax = -1e9, bMin = 1e9, bMax = -1e9;
  double left = page.width, right = 0, top = page.height, bottom = 0;
  for (const PagePoint& c : code.corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const double grow = slack * std::max(right - left, bottom - top) + 2;
  for (int y = std::max(0, int(top - grow)); y < std::min(page.height, int(bottom + grow) + 1); ++y) {
    for (int x = std::max(0, int(left - grow)); x < std::min(page.width, int(right + grow) + 1); ++x) {
      if (page.at(x, y) >= threshold) continue;
      const double px = x + 0.5 - tl.x;
      const double py = y + 0.5 - tl.y;
      const double a = (px * v.y - py * v.x) / det;
      const double b = (u.x * py - u.y * px) / det;
      if (a < -slack || a > 1 + slack || b < -slack || b > 1 + slack) continue;
      aMin = std::min(aMin, a);
      aMax = std::max(aMax, a);
      bMin = std::min(bMin, b);
      bMax = std::max(bMax, b);
    }
  }
  if (aMax <= aMin || bMax <= bMin) return std::nullopt;
  // A pixel's extent: the extremes are pixel centres, the edges half a pixel further.
  const double halfA = 0.5 / length(u);
  const double halfB = 0.5 / length(v);
  aMin -= halfA;
  aMax += halfA;
  bMin -= halfB;
  bMax += halfB;
  const PagePoint origin = tl + aMin * u + bMin * v;
  const PagePoint width = (aMax - aMin) * u;
  const PagePoint height = (bMax - bMin) * v;
  // The module count: the size whose fixed patterns the samples show best (QR's finders and
  // timing patterns, Data Matrix's L and clock tracks), in any of the eight orientations; a
  // multiple of the true size would sample each module twice and break the alternating tracks.
  int side = 0;
  double bestScore = -1;
  const double edge = std::max(length(width), length(height));
  // Only sizes near the edges' pitch are tried (down to a quarter of its count, where short runs of
  // noise halved the pitch).
  std::vector<Edges> lines;
  for (int i = 1; i < 10; ++i) {
    const PagePoint rowStart = origin + (i / 10.0) * height;
    lines.push_back(edgesOf(scanProfile(page, rowStart, rowStart + width).reflectance, threshold / 255.0));
  }
  const double pitch = modulePitch(lines);
  const double estimate = pitch > 0 ? edge / pitch : 0;
  for (const int candidate : candidateSides(*code.symbology)) {
    if (edge / candidate < 1.5) break;
    if (estimate > 0 && (candidate < 0.25 * estimate || candidate > 1.7 * estimate)) continue;
    const double score = structureScore(page, origin, width, height, candidate, *code.symbology, threshold);
    if (score > bestScore + 1e-9) {
      bestScore = score;
      side = candidate;
    }
  }
  if (side == 0 || bestScore < 0.8) return std::nullopt;
  SymbolGrid grid;
  grid.origin = origin;
  grid.columns = side;
  grid.rows = side;
  grid.across = (1.0 / side) * width;
  grid.down = (1.0 / side) * height;
  return grid;
}

std::optional<Measurement> measure(const GrayImage& page, const FoundCode& code, int threshold) {
  if (!code.readable || !code.symbology) return std::nullopt;
  if (is2D(*code.symbology)) return measureMatrix(page, code, threshold);
  return measureLinear(page, code, threshold / 255.0);
}

}  // namespace kelm
