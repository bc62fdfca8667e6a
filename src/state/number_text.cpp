/*
 * Parses decimal and integer text strictly. Surrounding whitespace is trimmed, the syntax is
 * checked by hand, and only then does std::from_chars convert, so forms such as inf and nan are
 * refused. truncateToInt64 converts a double while saturating at the ends of the int64 range.
 */
#include "state/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace kelm {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::size_t digitsFrom(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && isDigit(text[end]))
    ++end;
  return end - pos;
}

// sign? (digits ("." digits?)? | "." digits) (("e" | "E") sign? digits)?
bool isDecimalSyntax(std::string_view text) {
  std::size_t pos = 0;
  // ".5" has no whole digits and one fraction digit, so it is accepted. "." has neither and is
  // refused. "1e" has no exponent digits and is refused.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t whole = digitsFrom(text, pos);
  pos += whole;
  std::size_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    fraction = digitsFrom(text, ++pos);
    pos += fraction;
  }
  if (whole == 0 && fraction == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponent = digitsFrom(text, pos);
    if (exponent == 0) return false;
    pos += exponent;
  }
  return pos == text.size();
}

}  // namespace

std::optional<double> parseDecimalText(std::string_view text) {
  text = trimmed(text);
  if (!isDecimalSyntax(text)) return std::nullopt;
  // from_chars takes no leading plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1e400" gives result_out_of_range; the isfinite test also refuses any infinite result.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> parseIntegerText(std::string_view text, IntegerOverflow overflow) {
  text = trimmed(text);
  // The sign is remembered and stripped so that the digit check sees only digits. "-" alone leaves
  // empty text and is refused.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() || digitsFrom(text, 0) != text.size()) return std::nullopt;

  // Parse the magnitude with its sign so that the int64 minimum is reachable.
  std::string signedDigits = negative ? "-" : "";
  signedDigits.append(text);
  std::int64_t value = 0;
  const auto [end, ec] =
      std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
  // "9223372036854775808" overflows: with saturate it becomes the int64 maximum, with reject it
  // gives none. "-9223372036854775808" parses exactly because the sign is parsed together with the
  // digits.
  if (ec == std::errc::result_out_of_range) {
    if (overflow == IntegerOverflow::reject) return std::nullopt;
    return negative ? std::numeric_limits<std::int64_t>::min()
                    : std::numeric_limits<std::int64_t>::max();
  }
  if (ec != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
  return value;
}

std::int64_t truncateToInt64(double value) {
  // 2^63 is exactly representable; every double below it and at or above -2^63 converts.
  constexpr double kLimit = 9223372036854775808.0;
  // NaN gives 0. 1e19 is at or above 2^63 and becomes the int64 maximum. -3.7 truncates toward
  // zero to -3.
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace kelm
