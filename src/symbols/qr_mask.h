// The eight QR Code data masks and zint's rule for choosing one, run here instead of in zint.
// zint spends about nine tenths of a QR encode scoring the masks module by module; zint draws
// the symbol with a mask forced, and the same scores, taken a row of bits at a time, pick the
// mask zint would have picked in a fraction of the time.
#pragma once

#include <array>

#include "symbols/module_matrix.h"

namespace kelm {

class QrMask {
 public:
  static constexpr int kCount = 8;

  // The option_3 bits that make zint draw a QR Code with `mask` (0–7) instead of choosing one;
  // zint keeps the mask plus one above the low byte.
  static constexpr int zintOption(int mask) { return (mask + 1) << 8; }

  // zint's penalty for each of the eight masks of `symbol`, a whole QR Code drawn with mask
  // `drawnWith`: runs of five or more, 2 × 2 blocks, finder-like 1:1:3:1:1 runs and the dark
  // share, scored over every module (function modules and format information included).
  // std::invalid_argument when `symbol` is not a QR Code's square (21 to 177 modules a side);
  // std::out_of_range for a mask outside 0–7.
  static std::array<int, kCount> penalties(const ModuleMatrix& symbol, int drawnWith);

  // The mask zint picks from `penalties`: the lowest, the lowest-numbered on a tie.
  static int choose(const std::array<int, kCount>& penalties);

  // `symbol`, drawn with mask `from`, drawn with mask `to` instead: its data modules masked
  // afresh and its format information rewritten. Throws as `penalties` does.
  static ModuleMatrix remask(const ModuleMatrix& symbol, int from, int to);

  // `symbol`, drawn with mask `drawnWith`, drawn with the mask zint chooses for it.
  static ModuleMatrix withChosenMask(const ModuleMatrix& symbol, int drawnWith);
};

}  // namespace kelm
