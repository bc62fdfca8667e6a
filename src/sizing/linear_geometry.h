// How a 1D symbol is laid out in printer dots. Sizing states these figures and the renderer
// draws by them, so the stated size is the printed one.
#pragma once

#include <cstdint>

#include "models/encode_config.h"

namespace kelm {

struct LinearGeometry {
  std::int64_t moduleDots = 1;       // m: one module, whole dots
  std::int64_t modules = 0;          // N: the symbol's width in modules, quiet zones excluded
  std::int64_t quietDots = 0;        // q: the quiet zone on every side
  std::int64_t leftMarginDots = 0;   // room for the digit left of EAN-13 and UPC-A bars
  std::int64_t rightMarginDots = 0;  // room for the digit right of UPC-A bars
  // Whole dots, as the module is: a bar that ended inside a dot would print a grey last row.
  // F is even because the guard bars of retail symbols reach F / 2 into the text line.
  double barHeightDots = 0;    // hb: the bar height rounded to dots
  double fontHeightDots = 0;   // F ≈ 0.18 hb: the human-readable line
  double textPaddingDots = 0;  // P ≈ 0.04 hb: between the bars and that line

  // The geometry of `config`'s symbol, `modules` wide.
  static LinearGeometry of(const EncodeConfig& config, std::int64_t modules);

  // Bars and digit margins: the box the encoder lays the symbol out in.
  std::int64_t symbolWidthDots() const {
    return leftMarginDots + moduleDots * modules + rightMarginDots;
  }
  double symbolHeightDots() const { return barHeightDots + fontHeightDots + textPaddingDots; }
  std::int64_t imageWidthDots() const { return symbolWidthDots() + 2 * quietDots; }
  std::int64_t imageHeightDots() const;
};

}  // namespace kelm
