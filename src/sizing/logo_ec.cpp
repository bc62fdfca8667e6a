#include "sizing/logo_ec.h"

#include <cmath>

namespace kelm {

LogoBudget LogoEc::evaluate(double logoSideMm, double recovery, double budgetShare,
                            double symbolSideMm) {
  const double ratio = symbolSideMm > 0 ? logoSideMm / symbolSideMm : 0.0;
  const double allowed = recovery * budgetShare;
  return LogoBudget{
      .coverage = ratio * ratio,
      .allowed = allowed,
      .maxSafeMm = symbolSideMm * std::sqrt(allowed),
  };
}

}  // namespace kelm
