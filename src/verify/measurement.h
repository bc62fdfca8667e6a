// What the image says of a code's size: its module (X-dimension) from the pitch of its edges and
// the page's resolution, its size in modules, and the light margin on each side against the
// symbology's minimum quiet zone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/code_finder.h"
#include "verify/gray_image.h"

namespace kelm {

struct QuietZone {
  std::string side;        // "left", "right", "top", "bottom"
  double modules = 0.0;    // light margin measured, in modules (capped a little past the minimum)
  int minimumModules = 0;  // the symbology's minimum
  bool enough() const { return modules + 0.25 >= minimumModules; }
};

struct Measurement {
  double modulePx = 0.0;               // the module pitch in pixels
  std::optional<double> xDimensionMm;  // with the page's resolution
  int columns = 0;                     // 2D: modules a side; 1D: modules from first bar to last
  int rows = 0;
  std::vector<QuietZone> quietZones;

  bool quietZonesEnough() const;
};

// Measures a readable code on its page; none when its edges cannot be told apart.
// `threshold` is the page's dark/light threshold (darkLightThreshold).
std::optional<Measurement> measure(const GrayImage& page, const FoundCode& code, int threshold);

// The symbol's outline on the page with `columns` × `rows` modules: corners of the module grid
// (top left, top right, bottom right, bottom left), the grid running along the found corners.
struct SymbolGrid {
  PagePoint origin;   // outer corner of module (0, 0)
  PagePoint across;   // one module to the right, as a vector
  PagePoint down;     // one module down
  int columns = 0;
  int rows = 0;
  PagePoint centreOf(double column, double row) const {
    return {origin.x + (column + 0.5) * across.x + (row + 0.5) * down.x,
            origin.y + (column + 0.5) * across.y + (row + 0.5) * down.y};
  }
};
std::optional<SymbolGrid> matrixGrid(const GrayImage& page, const FoundCode& code, int threshold);

// Where module (row, column) of a `side`-square symbol read in `orientation` (0–3: turned a
// quarter that many times; 4–7: the same, mirrored) sits in the symbol as encoded.
struct GridCell {
  int row = 0;
  int column = 0;
};
constexpr GridCell orientedCell(int row, int column, int side, int orientation) {
  for (int t = 0; t < orientation % 4; ++t) {
    const int turned = column;
    column = side - 1 - row;
    row = turned;
  }
  if (orientation >= 4) column = side - 1 - column;
  return {row, column};
}

}  // namespace kelm
