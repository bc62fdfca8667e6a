/*
 * Trims fixedDecimal's text to its shortest form by dropping trailing zeros, a bare point and a
 * negative zero.
 */
#include "render/decimal_text.h"

#include "models/number_format.h"

namespace kelm {

std::string compactDecimal(double value, int decimals) {
  std::string text = fixedDecimal(value, decimals);
  // Without a point the zeros are digits of the whole number, so 100 stays 100.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace kelm
