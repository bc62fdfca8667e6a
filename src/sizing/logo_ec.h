#pragma once

#include "models/size_result.h"

namespace kelm {

struct LogoEc {
  // The square logo's share of the square symbol against the share the level lets it take.
  static LogoBudget evaluate(double logoSideMm, double recovery, double budgetShare,
                             double symbolSideMm);
};

}  // namespace kelm
