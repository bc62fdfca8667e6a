// Rounding and fixed-decimal text as the size figures show them.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// Nearest integer, halves away from zero. NaN gives 0; values beyond the int64 range saturate.
std::int64_t roundHalfAway(double value);

// The exact value of `value` with `decimals` places, a value exactly halfway going away from
// zero (0.125 → "0.13", while 2.675, stored as 2.67499…, → "2.67"). Never exponent notation.
// Non-finite values read "nan", "inf" or "-inf"; callers that show sizes keep them out.
std::string fixedDecimal(double value, int decimals);

// `value` with `decimals` places, cut towards zero instead of rounded (2.2999 → "2.2"): the text
// never reads back as more than the value, so a limit shown this way can be typed in. A decimal
// that reads back as exactly the value is kept (2.3, stored as 2.2999…, → "2.3").
std::string fixedDecimalDown(double value, int decimals);

// "1,234,567": the decimal digits of `value` in groups of three.
std::string groupedThousands(unsigned long long value);

}  // namespace kelm
