#include "render/decimal_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "models/number_format.h"

namespace kelm {

std::string fiveDecimals(double value) {
  return fixedDecimal(value, 5);
}

std::string shortestDecimal(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc{} ? end : buffer);
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace kelm
