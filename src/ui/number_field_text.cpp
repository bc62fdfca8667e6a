/*
 * Implements the number field's text rules on top of shared parsing helpers: parse and parseWhole
 * read text, fmt writes it, and keepsText and keepsWholeText compare that reading with an incoming
 * value.
 */
#include "ui/number_field_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "models/number_format.h"
#include "state/number_text.h"

namespace kelm::number_field {

std::string fmt(double value) {
  // Every whole double below 2^63 converts to int64 exactly.
  constexpr double kInt64Bound = 9223372036854775808.0;
  // For example, 300.0 prints through the integer path as "300", -0.0 prints as "0", and 0.33
  // takes the to_chars path.
  if (value == std::round(value) && std::fabs(value) < kInt64Bound) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

std::optional<double> parse(std::string_view text) {
  return parseDecimalText(text);
}

bool keepsText(std::string_view text, double value) {
  const std::optional<double> typed = parse(text);
  return typed.has_value() && *typed == value;
}

std::optional<std::int64_t> parseWhole(std::string_view text) {
  // Integer literals are tried first so that large values stay exact; other text such as "2.5"
  // falls through to parse and rounds to 3.
  if (const auto exact = parseIntegerText(text, IntegerOverflow::saturate)) return exact;
  if (const auto number = parse(text)) return roundHalfAway(*number);
  return std::nullopt;
}

bool keepsWholeText(std::string_view text, std::int64_t value) {
  const std::optional<std::int64_t> typed = parseWhole(text);
  return typed.has_value() && *typed == value;
}

}  // namespace kelm::number_field
