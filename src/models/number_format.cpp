#include "models/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelm {

std::int64_t roundHalfAway(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);       // halves away from zero
  constexpr double kMax = 9.2233720368547748e18;  // 2^63, the first value beyond int64
  if (rounded >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

namespace {

// The exact binary value correctly rounded to `decimals` places; an exact tie goes to the even
// digit.
std::string printFixed(double value, int decimals) {
  std::string buffer(static_cast<std::size_t>(decimals) + 330, '\0');  // 309 integer digits at most
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, decimals);
  buffer.resize(ec == std::errc() ? static_cast<std::size_t>(end - buffer.data()) : 0);
  return buffer;
}

// Adds one unit in the last place to a plain decimal magnitude ("9.99" → "10.00").
std::string incrementLastDigit(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

}  // namespace

std::string fixedDecimal(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  decimals = std::clamp(decimals, 0, 60);

  // printFixed rounds the exact binary value correctly, except that an exact tie goes to the
  // even digit. A double is exactly halfway at `decimals` places iff value × 2^(decimals+1) is an
  // odd integer; only then does this rule differ from printf's.
  const double scaled = std::ldexp(value, decimals + 1);
  const bool exactTie = std::fabs(scaled) < 9.0e15 && std::trunc(scaled) == scaled &&
                        std::fmod(std::fabs(scaled), 2.0) == 1.0;
  std::string text;
  if (exactTie) {
    // One more place is exact here and ends in 5: drop it and round the magnitude up.
    const std::string longer = printFixed(std::fabs(value), decimals + 1);
    std::string magnitude = longer.substr(0, longer.size() - 1);
    if (!magnitude.empty() && magnitude.back() == '.') magnitude.pop_back();
    text = (value < 0 ? "-" : "") + incrementLastDigit(magnitude);
  } else {
    text = printFixed(value, decimals);
  }
  // A negative value that rounds to zero reads as zero.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string fixedDecimalDown(double value, int decimals) {
  if (!std::isfinite(value)) return fixedDecimal(value, decimals);
  decimals = std::clamp(decimals, 0, 60);
  // The exact binary value to far more places than asked, then cut: the cut never rounds up.
  constexpr int kExtra = 30;
  std::string text = printFixed(std::fabs(value), decimals + kExtra);
  text.resize(text.size() - kExtra);
  if (text.back() == '.') text.pop_back();
  // A decimal that reads back as the value itself is not above it: 2.3, stored as 2.2999…,
  // shows as "2.3", since typing "2.3" gives that same number.
  const std::string next = incrementLastDigit(text);
  if (std::strtod(next.c_str(), nullptr) <= std::fabs(value)) text = next;
  if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

std::string groupedThousands(unsigned long long value) {
  std::string digits = std::to_string(value);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

}  // namespace kelm
