/*
 * Computes and checks GS1 mod-10 check digits, and pads a GTIN-8, -12 or -13 that passes the check
 * to 14 digits.
 */
#include "encoders/gtin.h"

#include <algorithm>

#include "encoders/text_scan.h"
#include "models/errors.h"
#include "models/message_text.h"

namespace kelm {

bool Gtin::isAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

int Gtin::checkDigit(std::string_view data) {
  if (!isAllDigits(data)) {
    throw ArgumentError("GTIN data must be numeric: " + quotedExcerpt(data), "data");
  }
  const std::size_t n = data.size();
  int sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Weights alternate 3 and 1 counting from the rightmost data digit, which always gets 3. For
    // "1234567" the sum is 60, giving check digit 0.
    const int weight = (i % 2) != (n % 2) ? 3 : 1;
    sum += (data[i] - '0') * weight;
  }
  return (10 - sum % 10) % 10;
}

bool Gtin::isValid(std::string_view gtin) {
  if (!isAllDigits(gtin) || gtin.size() < 8) return false;
  // Any all-digit length of 8 or more can pass here; normalize14 is what limits the accepted
  // lengths.
  return checkDigit(gtin.substr(0, gtin.size() - 1)) == gtin.back() - '0';
}

std::string Gtin::normalize14(std::string_view text) {
  const std::string trimmed(trimWhitespace(text));
  if (!isAllDigits(trimmed)) throw FormatError("GTIN must be numeric", trimmed);
  const std::size_t n = trimmed.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) {
    throw FormatError("GTIN must be 8, 12, 13 or 14 digits", trimmed, static_cast<std::int64_t>(n));
  }
  if (!isValid(trimmed)) throw FormatError("GTIN check digit is invalid", trimmed);
  // Left-padding with zeros keeps the check digit valid, because zeros add nothing to the weighted
  // sum and the weights are counted from the right.
  return std::string(14 - n, '0') + trimmed;
}

}  // namespace kelm
