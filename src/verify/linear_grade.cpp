// Grades a linear symbol in the manner of ISO/IEC 15416: gradeLinear finds the bars' height from
// the found code's corners, lays ten scan lines across it reaching past both quiet zones, and
// hands each reflectance profile to gradeScan. Each line's grade is the lowest of its parameter
// grades; the reported parameters are each parameter's worst value over the ten lines, while the
// overall grade is the mean of the line grades.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "verify/print_grade.h"
#include "verify/scan_profile.h"

namespace kelm {
namespace {

PagePoint add(PagePoint a, PagePoint b) { return {a.x + b.x, a.y + b.y}; }
PagePoint scaled(double k, PagePoint a) { return {k * a.x, k * a.y}; }


double stepGrade(double value, double a, double b, double c, double d) {
  return value >= a ? 4 : value >= b ? 3 : value >= c ? 2 : value >= d ? 1 : 0;
}

// Defects are better when lower, so the thresholds run the other way: 0.18 grades 3.
double defectsGrade(double d) {
  return d <= 0.15 ? 4 : d <= 0.20 ? 3 : d <= 0.25 ? 2 : d <= 0.30 ? 1 : 0;
}

struct ScanLine {
  double rMin = 0, rMax = 0, contrast = 0, edgeContrast = 0, modulation = 0, defects = 0;
  double decodability = 0;
  bool decodes = false;
  double grade = 0;
};

// Reflectances are in 0..1 and pitch is the module width in profile samples; the global threshold
// lies halfway between the lowest and highest reflectance.
ScanLine gradeScan(const std::vector<double>& r, double pitch, ZXing::BarcodeFormat format) {
  ScanLine s;
  s.rMin = *std::min_element(r.begin(), r.end());
  s.rMax = *std::max_element(r.begin(), r.end());
  s.contrast = s.rMax - s.rMin;
  const double gt = s.rMin + s.contrast / 2;
  const Edges edges = edgesOf(r, gt);
  // Elements between the edges (the quiet zones are the first and last spaces).
  std::vector<std::pair<std::size_t, std::size_t>> elements;
  std::size_t start = 0;
  for (double e : edges.at) {
    const auto end = static_cast<std::size_t>(std::clamp(e, 0.0, double(r.size())));
    // Every element spans at least one sample, so two edges in one sample still give two elements;
    // the range is cut back to the profile's end further down.
    elements.emplace_back(start, std::max(end, start + 1));
    start = end;
  }
  elements.emplace_back(start, r.size());
  std::vector<double> extreme;
  s.defects = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto [from, to] = elements[i];
    // With a falling first edge, element 0 is the leading quiet-zone space and the odd elements
    // are bars; with a rising one, the other way round.
    const bool bar = ((i % 2) == 1) == edges.firstFalls;
    const auto first = r.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = r.begin() + static_cast<std::ptrdiff_t>(std::min(to, r.size()));
    if (first >= last) continue;
    // A bar's extreme is its darkest sample and a space's its lightest; edge contrast is then the
    // smallest step between neighbouring extremes.
    extreme.push_back(bar ? *std::min_element(first, last) : *std::max_element(first, last));
    // Element reflectance non-uniformity: the dip (or rise) inside the element, its edges' slopes
    // left out.
    if (last - first > 4) {
      const auto inner0 = first + 2;
      const auto inner1 = last - 2;
      const double ern = *std::max_element(inner0, inner1) - *std::min_element(inner0, inner1);
      if (i > 0 && i + 1 < elements.size()) s.defects = std::max(s.defects, ern);
    }
  }
  s.edgeContrast = 1.0;
  for (std::size_t i = 1; i < extreme.size(); ++i) {
    s.edgeContrast = std::min(s.edgeContrast, std::abs(extreme[i] - extreme[i - 1]));
  }
  s.modulation = s.contrast > 0 ? s.edgeContrast / s.contrast : 0;
  // With no contrast at all, defects counts as 1, which grades 0.
  s.defects = s.contrast > 0 ? s.defects / s.contrast : 1;
  // Decodability: how far the like-edge distances stray from whole modules (half a module is
  // where a decoder would misread them).
  double worst = 0;
  // Starting at edges 1 and 3 and stopping before the last edge leaves out the two outermost
  // edges. A distance of 2.3 modules strays 0.3, giving decodability 0.4, grade 1.
  for (std::size_t i = 3; i + 1 < edges.at.size(); ++i) {
    const double modules = (edges.at[i] - edges.at[i - 2]) / pitch;
    worst = std::max(worst, std::abs(modules - std::round(modules)));
  }
  s.decodability = std::clamp(1 - 2 * worst, 0.0, 1.0);
  // The profile alone decodes, as one scan of a scanner would.
  std::vector<std::uint8_t> rows(r.size() * 8);
  for (std::size_t y = 0; y < 8; ++y) {
    for (std::size_t x = 0; x < r.size(); ++x) {
      rows[y * r.size() + x] = static_cast<std::uint8_t>(std::clamp(r[x] * 255.0, 0.0, 255.0));
    }
  }
  const ZXing::ImageView view(rows.data(), static_cast<int>(r.size()), 8, ZXing::ImageFormat::Lum);
  s.decodes = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format).setTryRotate(false)).isValid();
  s.grade = std::min({s.rMin <= 0.5 * s.rMax ? 4.0 : 0.0, symbolContrastGrade(s.contrast),
                      s.edgeContrast >= 0.15 ? 4.0 : 0.0, stepGrade(s.modulation, 0.70, 0.60, 0.50, 0.40),
                      defectsGrade(s.defects),
                      stepGrade(s.decodability, 0.62, 0.50, 0.37, 0.25), s.decodes ? 4.0 : 0.0});
  return s;
}

// Every symbology other than Code 39, EAN-13 and UPC-A is read as Code 128.
ZXing::BarcodeFormat formatOf(Symbology s) {
  switch (s) {
    case Symbology::code39:
      return ZXing::BarcodeFormat::Code39;
    case Symbology::ean13:
      return ZXing::BarcodeFormat::EAN13;
    case Symbology::upcA:
      return ZXing::BarcodeFormat::UPCA;
    default:
      return ZXing::BarcodeFormat::Code128;
  }
}

}  // namespace

PrintGrade gradeLinear(const GrayImage& page, const FoundCode& code, const Measurement& m, int threshold) {
  PrintGrade grade;
  grade.method = "ISO/IEC 15416 manner: 10 scan lines across the bars' height";
  const PagePoint left{(code.corners[0].x + code.corners[3].x) / 2, (code.corners[0].y + code.corners[3].y) / 2};
  const PagePoint right{(code.corners[1].x + code.corners[2].x) / 2, (code.corners[1].y + code.corners[2].y) / 2};
  const double length = std::hypot(right.x - left.x, right.y - left.y);
  // Corners closer than a pixel give a grade with no parameters, no scan grades and the default
  // overall.
  if (length < 1) return grade;
  const PagePoint along{(right.x - left.x) / length, (right.y - left.y) / length};
  const PagePoint normal{-along.y, along.x};
  const double x = m.modulePx;
  // The bars' height: from the read line up and down while the widest dark run stays dark.
  double top = 0, bottom = 0;
  // The 41 probes lie from 10% to 90% along the read line; from each dark one the walk goes a
  // pixel at a time up and down the normal until light, capped at four symbol lengths, and the
  // longest run wins.
  for (int probe = -20; probe <= 20; ++probe) {
    const PagePoint at = add(left, scaled(length * (0.5 + probe / 50.0), along));
    if (page.sample(at.x, at.y) >= threshold) continue;
    double up = 0, down = 0;
    while (up < 4 * length) {
      const PagePoint p = add(at, scaled(-(up + 1), normal));
      if (page.sample(p.x, p.y) >= threshold) break;
      ++up;
    }
    while (down < 4 * length) {
      const PagePoint p = add(at, scaled(down + 1, normal));
      if (page.sample(p.x, p.y) >= threshold) break;
      ++down;
    }
    if (up + down > top + bottom) {
      top = up;
      bottom = down;
    }
  }
  // Lines reach past each end by the narrower measured quiet zone, clamped to 1..10 modules (10
  // when unmeasured), plus two modules: quiet zones of 12 and 8 modules extend each end by 10.
  const double quiet = std::min(10.0, std::max(1.0, std::min(m.quietZones.empty() ? 10.0 : m.quietZones[0].modules,
                                                            m.quietZones.size() > 1 ? m.quietZones[1].modules : 10.0)));
  std::vector<ScanLine> lines;
  const ZXing::BarcodeFormat format = formatOf(code.symbology.value_or(Symbology::code128));
  for (int i = 0; i < 10; ++i) {
    const double f = 0.1 + 0.8 * i / 9.0;
    const double offset = -top + f * (top + bottom);
    const PagePoint from = add(add(left, scaled(offset, normal)), scaled(-(quiet * x + 2 * x), along));
    const PagePoint to = add(add(right, scaled(offset, normal)), scaled(quiet * x + 2 * x, along));
    lines.push_back(gradeScan(scanProfile(page, from, to).reflectance, x, format));
    grade.scanGrades.push_back(lines.back().grade);
  }
  // For Rmin and defects the worst is the largest value, so they pass low=false; every other
  // parameter takes the smallest.
  const auto worst = [&](auto member, bool low) {
    double v = lines.front().*member;
    for (const ScanLine& s : lines) v = low ? std::min(v, s.*member) : std::max(v, s.*member);
    return v;
  };
  const double rMin = worst(&ScanLine::rMin, false);
  const double rMax = worst(&ScanLine::rMax, true);
  const double sc = worst(&ScanLine::contrast, true);
  const double ec = worst(&ScanLine::edgeContrast, true);
  const double mod = worst(&ScanLine::modulation, true);
  const double defects = worst(&ScanLine::defects, false);
  const double decodability = worst(&ScanLine::decodability, true);
  int decoded = 0;
  for (const ScanLine& s : lines) decoded += s.decodes;
  grade.parameters = {
      {"Rmin", rMin, percentText(rMin), rMin <= 0.5 * rMax ? 4.0 : 0.0},
      {"Rmax", rMax, percentText(rMax), std::nullopt},
      {"symbol contrast", sc, percentText(sc), symbolContrastGrade(sc)},
      {"minimum edge contrast", ec, percentText(ec), ec >= 0.15 ? 4.0 : 0.0},
      {"modulation", mod, ratioText(mod), stepGrade(mod, 0.70, 0.60, 0.50, 0.40)},
      {"defects", defects, ratioText(defects), defectsGrade(defects)},
      {"decodability", decodability, ratioText(decodability), stepGrade(decodability, 0.62, 0.50, 0.37, 0.25)},
      {"decode", static_cast<double>(decoded), std::to_string(decoded) + " of 10 scan lines", decoded == 10 ? 4.0 : 0.0},
  };
  double sum = 0;
  for (double g : grade.scanGrades) sum += g;
  // Being a mean, the overall can exceed the lowest parameter grade: nine lines graded 4 and one
  // graded 0 give 3.6.
  grade.overall = sum / static_cast<double>(grade.scanGrades.size());
  return grade;
}

}  // namespace kelm
