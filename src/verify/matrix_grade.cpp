#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "verify/codeword_map.h"
#include "verify/print_grade.h"
#include "verify/scan_profile.h"

namespace kelm {
namespace {


double moduleGrade(double modulation) {
  return modulation >= 0.50 ? 4 : modulation >= 0.40 ? 3 : modulation >= 0.30 ? 2 : modulation >= 0.20 ? 1 : 0;
}
double uecGrade(double uec) { return uec >= 0.62 ? 4 : uec >= 0.50 ? 3 : uec >= 0.37 ? 2 : uec >= 0.25 ? 1 : 0; }
double upToGrade(double v, double a, double b, double c, double d) {
  return v <= a ? 4 : v <= b ? 3 : v <= c ? 2 : v <= d ? 1 : 0;
}

// The mean of nine samples over the middle of a module: a square aperture of 0.4 modules.
double moduleReflectance(const GrayImage& page, const SymbolGrid& grid, int row, int column) {
  double sum = 0;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const PagePoint p = grid.centreOf(column + 0.2 * j, row + 0.2 * i);
      sum += page.sample(p.x, p.y);
    }
  }
  return sum / 9.0 / 255.0;
}

// The lowest unused error correction over the blocks, with `errors` codewords in error.
double unusedErrorCorrection(const CodewordMap& map, const std::vector<bool>& inError) {
  std::vector<int> errors(map.eccPerBlock.size(), 0);
  for (int c = 0; c < map.codewords(); ++c) errors[static_cast<std::size_t>(map.blockOf[c])] += inError[c];
  double uec = 1.0;
  for (std::size_t b = 0; b < errors.size(); ++b) {
    const double capacity = map.eccPerBlock[b] - map.misdecodeProtection[b];
    uec = std::min(uec, capacity > 0 ? 1.0 - 2.0 * errors[b] / capacity : 0.0);
  }
  return std::max(0.0, uec);
}

// ISO/IEC 15415's codeword grading of modulation and reflectance margin: each codeword takes its
// worst module's grade; the grade is the best level at which the codewords below it, counted as
// errors, still leave unused error correction of that level.
double codewordGrade(const CodewordMap& map, const std::vector<double>& moduleGrades) {
  std::vector<double> codeword(static_cast<std::size_t>(map.codewords()), 4.0);
  for (std::size_t m = 0; m < map.codewordOf.size(); ++m) {
    const int c = map.codewordOf[m];
    if (c >= 0) codeword[static_cast<std::size_t>(c)] = std::min(codeword[static_cast<std::size_t>(c)], moduleGrades[m]);
  }
  double best = 0;
  for (double level = 4; level >= 1; --level) {
    std::vector<bool> below(codeword.size());
    for (std::size_t c = 0; c < codeword.size(); ++c) below[c] = codeword[c] < level;
    best = std::max(best, std::min(level, uecGrade(unusedErrorCorrection(map, below))));
  }
  return best;
}

// The module at (row, column) of `ideal` seen in orientation `o` (four turns, each mirrored).
bool idealAt(const ModuleMatrix& ideal, int o, int row, int column) {
  const GridCell cell = orientedCell(row, column, ideal.rows, o);
  return ideal.at(cell.row, cell.column);
}

// Module centres along a clock track or timing pattern against the ideal grid: the largest
// distance in modules; and the dark modules' mean width beyond a module (print growth).
struct TrackFit {
  double deviation = 0;
  double growth = 0;
  bool measured = false;
};
TrackFit fitTrack(const GrayImage& page, const SymbolGrid& grid, bool rowTrack, int index, int from, int to,
                  double threshold) {
  TrackFit fit;
  const PagePoint a = rowTrack ? grid.centreOf(from, index) : grid.centreOf(index, from);
  const PagePoint b = rowTrack ? grid.centreOf(to, index) : grid.centreOf(index, to);
  const PagePoint step = rowTrack ? grid.across : grid.down;
  const double pitch = std::hypot(step.x, step.y);
  // From the middle of the first module's predecessor to the middle of the last's successor.
  const PagePoint start{a.x - step.x, a.y - step.y};
  const PagePoint end{b.x + step.x, b.y + step.y};
  const ScanProfile profile = scanProfile(page, start, end);
  const Edges edges = edgesOf(profile.reflectance, threshold);
  if (edges.at.size() < 4) return fit;
  double darkSum = 0;
  int darkCount = 0;
  for (std::size_t i = 1; i < edges.at.size(); ++i) {
    const bool dark = ((i - 1) % 2 == 0) == edges.firstFalls;
    const double centre = (edges.at[i] + edges.at[i - 1]) / 2 / pitch;  // modules from `start`
    const double width = (edges.at[i] - edges.at[i - 1]) / pitch;
    // Module centres lie at whole modules from `start`, which is itself a centre.
    fit.deviation = std::max(fit.deviation, std::abs(centre - std::round(centre)) *
                                                (std::round(width) <= 1 ? 1.0 : 0.0));
    if (dark && std::round(width) == 1) {
      darkSum += width;
      ++darkCount;
    }
  }
  fit.growth = darkCount > 0 ? darkSum / darkCount - 1.0 : 0.0;
  fit.measured = true;
  return fit;
}

}  // namespace

PrintGrade gradeMatrix(const GrayImage& page, const FoundCode& code, const SymbolGrid& grid,
                       const std::optional<ModuleMatrix>& ideal) {
  PrintGrade grade;
  grade.method = "ISO/IEC 15415 manner: the module grid sampled at every module's centre";
  const int side = grid.columns;
  std::vector<double> r(static_cast<std::size_t>(side) * side);
  double rMin = 1, rMax = 0;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const double v = moduleReflectance(page, grid, row, column);
      r[static_cast<std::size_t>(row) * side + column] = v;
      rMin = std::min(rMin, v);
      rMax = std::max(rMax, v);
    }
  }
  // The quiet zone's first ring counts for the lightest reflectance, as the standard's does.
  for (int i = -1; i <= side; ++i) {
    for (const auto& [row, column] : {std::pair{-1, i}, std::pair{side, i}, std::pair{i, -1}, std::pair{i, side}}) {
      rMax = std::max(rMax, moduleReflectance(page, grid, row, column));
    }
  }
  const double sc = rMax - rMin;
  const double gt = rMin + sc / 2;
  std::vector<bool> readDark(r.size());
  std::vector<double> modulationGrades(r.size());
  for (std::size_t m = 0; m < r.size(); ++m) {
    readDark[m] = r[m] < gt;
    modulationGrades[m] = moduleGrade(sc > 0 ? std::min(1.0, 2 * std::abs(r[m] - gt) / sc) : 0);
  }
  std::optional<CodewordMap> map;
  if (*code.symbology == Symbology::qrCode) {
    const QrEcLevel level = code.ecLevel == "L"   ? QrEcLevel::low
                            : code.ecLevel == "Q" ? QrEcLevel::quartile
                            : code.ecLevel == "H" ? QrEcLevel::high
                                                  : QrEcLevel::medium;
    map = qrCodewordMap((side - 17) / 4, level);
  } else {
    map = dataMatrixCodewordMap(side);
  }
  grade.parameters.push_back({"symbol contrast", sc, percentText(sc), symbolContrastGrade(sc)});
  const double modulation = map ? codewordGrade(*map, modulationGrades)
                                : *std::min_element(modulationGrades.begin(), modulationGrades.end());
  grade.parameters.push_back({"modulation", modulation, PrintGrade::letter(modulation), modulation});

  bool idealFits = false;
  if (ideal && ideal->rows == side && ideal->columns == side && map) {
    // The orientation the symbol was read in: the one its modules agree with most.
    int bestOrientation = 0;
    std::size_t fewest = r.size() + 1;
    for (int o = 0; o < 8; ++o) {
      std::size_t wrong = 0;
      for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
          wrong += idealAt(*ideal, o, row, column) != readDark[static_cast<std::size_t>(row) * side + column];
        }
      }
      if (wrong < fewest) {
        fewest = wrong;
        bestOrientation = o;
      }
    }
    // Modules are mapped to codewords in the ideal's own orientation.
    std::vector<double> marginGrades(r.size());
    std::vector<bool> inError(static_cast<std::size_t>(map->codewords()), false);
    int patternWrong = 0;
    int patternModules = 0;
    double patternGrade = 4;
    CodewordMap oriented = *map;
    for (int row = 0; row < side; ++row) {
      for (int column = 0; column < side; ++column) {
        const std::size_t m = static_cast<std::size_t>(row) * side + column;
        // Where this module sits in the ideal symbol.
        const GridCell cell = orientedCell(row, column, side, bestOrientation);
        const int codeword = map->codewordOf[static_cast<std::size_t>(cell.row) * side + cell.column];
        oriented.codewordOf[m] = codeword;
        const bool wrong = idealAt(*ideal, bestOrientation, row, column) != readDark[m];
        marginGrades[m] = wrong ? 0.0 : modulationGrades[m];
        if (codeword >= 0) {
          if (wrong) inError[static_cast<std::size_t>(codeword)] = true;
        } else {
          ++patternModules;
          patternWrong += wrong;
          patternGrade = std::min(patternGrade, marginGrades[m]);
        }
      }
    }
    idealFits = true;
    const double margin = codewordGrade(oriented, marginGrades);
    grade.parameters.push_back({"reflectance margin", margin, PrintGrade::letter(margin), margin});
    const double fpd = std::min(patternGrade, upToGrade(patternWrong, 0, 1, 2, 3));
    grade.parameters.push_back({"fixed pattern damage", static_cast<double>(patternWrong),
                                std::to_string(patternWrong) + " of " + std::to_string(patternModules) + " modules wrong",
                                fpd});
    int errors = 0;
    for (bool e : inError) errors += e;
    const double uec = unusedErrorCorrection(*map, inError);
    grade.parameters.push_back({"unused error correction", uec,
                                percentText(uec) + " (" + std::to_string(errors) + " codewords in error)", uecGrade(uec)});
  }
  const double across = std::hypot(grid.across.x, grid.across.y);
  const double down = std::hypot(grid.down.x, grid.down.y);
  const double axial = std::abs(across - down) / ((across + down) / 2);
  grade.parameters.push_back({"axial non-uniformity", axial, ratioText(axial), upToGrade(axial, 0.06, 0.08, 0.10, 0.12)});
  // The timing patterns (QR: row and column 6) or clock tracks (Data Matrix: top row, right
  // column) show where the module centres really lie.
  const bool qr = *code.symbology == Symbology::qrCode;
  const double threshold = gt;
  const TrackFit horizontal = qr ? fitTrack(page, grid, true, 6, 8, side - 9, threshold)
                                 : fitTrack(page, grid, true, 0, 1, side - 2, threshold);
  const TrackFit vertical = qr ? fitTrack(page, grid, false, 6, 8, side - 9, threshold)
                               : fitTrack(page, grid, false, side - 1, 1, side - 2, threshold);
  if (horizontal.measured && vertical.measured) {
    const double gn = std::max(horizontal.deviation, vertical.deviation);
    grade.parameters.push_back({"grid non-uniformity", gn, ratioText(gn), upToGrade(gn, 0.38, 0.50, 0.63, 0.75)});
    grade.parameters.push_back({"print growth (horizontal)", horizontal.growth,
                                (horizontal.growth >= 0 ? "+" : "") + percentText(horizontal.growth) + " of a module",
                                std::nullopt});
    grade.parameters.push_back({"print growth (vertical)", vertical.growth,
                                (vertical.growth >= 0 ? "+" : "") + percentText(vertical.growth) + " of a module",
                                std::nullopt});
  }
  grade.parameters.push_back({"decode", 1, "decodes", 4.0});
  grade.overall = 4.0;
  for (const GradedValue& p : grade.parameters) {
    if (p.grade) grade.overall = std::min(grade.overall, *p.grade);
  }
  if (!idealFits) grade.method += " (no re-encoded symbol to compare: reflectance margin, fixed pattern damage and unused error correction not graded)";
  return grade;
}

}  // namespace kelm
