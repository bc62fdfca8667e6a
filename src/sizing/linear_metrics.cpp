#include "sizing/linear_metrics.h"

#include <algorithm>
#include <string>

#include "models/errors.h"
#include "models/utf.h"

namespace kelm {

std::int64_t LinearMetrics::moduleWidth(Symbology symbology, std::string_view payload) {
  // Lengths are counted as the user's text counts them: in UTF-16 code units.
  const auto n = static_cast<std::int64_t>(utf::utf16Length(payload));
  switch (symbology) {
    case Symbology::code128:
    case Symbology::gs1_128:
      return code128(payload);
    case Symbology::code39:
      return n * 14 + 27;
    case Symbology::ean13:
    case Symbology::upcA:
      return 95;
    case Symbology::qrCode:
    case Symbology::dataMatrix:
      break;
  }
  throw ArgumentError(std::string(label(symbology)) + " is not 1D", "symbology");
}

std::int64_t LinearMetrics::code128(std::string_view payload) {
  // 11 modules per symbol character, 35 for start, check and the 13-module stop; an all-digit
  // payload packs two digits per character.
  const bool allDigits =
      !payload.empty() &&
      std::all_of(payload.begin(), payload.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto n = static_cast<std::int64_t>(utf::utf16Length(payload));
  return (allDigits ? (n + 1) / 2 : n) * 11 + 35;
}

}  // namespace kelm
