// Numbers as the vector exports write them: never in the locale's format, never in exponent
// notation.
#pragma once

#include <string>

namespace kelm {

// `value` with at most `decimals` places, rounded half away from zero, trailing zeros and point
// dropped: 12.5, 3, 0.0833 (and 0 for a negative value that rounds to it).
std::string compactDecimal(double value, int decimals);

}  // namespace kelm
