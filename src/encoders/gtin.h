// Global Trade Item Number validation and normalisation to 14 digits.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

struct Gtin {
  // True when `text` is not empty and holds only the ASCII digits 0–9.
  static bool isAllDigits(std::string_view text);
  // The GS1 mod-10 check digit of a digit string; ArgumentError when it is empty or not digits.
  static int checkDigit(std::string_view data);
  // All digits, at least 8 long, and the last digit checks.
  static bool isValid(std::string_view gtin);
  // The GTIN as 14 digits; FormatError on a malformed or failing GTIN.
  static std::string normalize14(std::string_view text);
};

}  // namespace kelm
