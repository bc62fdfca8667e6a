// Numbers as the vector exports write them: never in the locale's format.
#pragma once

#include <string>

namespace kelm {

// Exactly five decimals, the exact value rounded half away from zero: 12.5 → "12.50000".
std::string fiveDecimals(double value);

// The shortest text that reads back as the same double, with ".0" after a whole number:
// 648.6, 633.3000000000001, 300.0.
std::string shortestDecimal(double value);

}  // namespace kelm
