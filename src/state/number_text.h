// Numbers written as text, as project files and the command line give them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelm {

// A decimal number such as "600", "-0.5", ".5", "5." or "1.5e3", with optional surrounding
// whitespace. Anything else ("nan", "inf", "0x10", "1,5", "") and numbers beyond the range of a
// double give none.
std::optional<double> parseDecimalText(std::string_view text);

// What an integer beyond the int64 range becomes.
enum class IntegerOverflow { saturate, reject };

// An integer such as "12", "+12" or "-7", with optional surrounding whitespace; "12.0" and "1e3"
// are not integers.
std::optional<std::int64_t> parseIntegerText(std::string_view text, IntegerOverflow overflow);

// A double truncated toward zero, saturating at the ends of the int64 range; NaN gives 0.
std::int64_t truncateToInt64(double value);

}  // namespace kelm
