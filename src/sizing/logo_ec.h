// How large a centre logo may be: the logo hides the modules under it and one module around it
// (the dead space), and the symbol must still read with the codewords it loses.
#pragma once

#include "models/size_result.h"

namespace kelm {

// The symbol a logo is measured against.
struct LogoArea {
  double symbolSideMm = 0;   // S, quiet zone excluded
  double moduleMm = 0;       // one module
  double codewordShare = 1;  // share of the symbol's modules that carry codewords
  double correctable = 0;    // share of the codewords that error correction restores
};

struct LogoEc {
  // The square logo's share of the square symbol (`coverage`) against the share the largest safe
  // logo takes (`allowed`). That logo hides `budgetShare` of the correctable codewords (at most
  // 0.6 of them), less two modules a side for the dead-space margin and the codewords it grazes,
  // so a logo within the budget leaves the symbol readable. Its side is rounded down to 0.1 mm,
  // and is 0 (no logo) below one module.
  static LogoBudget evaluate(double logoSideMm, double budgetShare, const LogoArea& area);

  // Modules of a QR version that carry codewords (remainder bits included), out of all of them.
  static double qrCodewordShare(int version);
  // Modules of a Data Matrix size that carry codewords, out of all of them.
  static double dataMatrixCodewordShare(int size, int codewords);
};

}  // namespace kelm
