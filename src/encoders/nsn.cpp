#include "encoders/nsn.h"

#include <algorithm>

#include "encoders/gtin.h"
#include "encoders/text_scan.h"
#include "models/errors.h"
#include "models/message_text.h"
#include "models/utf.h"

namespace kelm {

Nsn::Nsn(std::string_view text) {
  std::string kept;
  std::size_t len = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '-') {
      ++pos;
    } else if (isWhitespaceAt(text, pos, len)) {
      pos += len;
    } else {
      kept.push_back(text[pos++]);
    }
  }
  // The count is of characters left (as the user sees them), not of bytes.
  const std::size_t count = utf::utf16Length(kept);
  if (count != 13 || !Gtin::isAllDigits(kept)) {
    // Thirteen characters with a letter among them: "(got 13)" would read as a contradiction,
    // so the first character that is not a digit is named instead.
    const auto other = std::find_if_not(kept.begin(), kept.end(), isAsciiDigit);
    const std::string detail =
        count == 13 ? quotedFirstCharacter(std::string_view(kept).substr(other - kept.begin())) +
                          " is not a digit"
                    : "got " + std::to_string(count);
    throw FormatError("NSN must be exactly 13 digits (" + detail + ")", std::string(text),
                      static_cast<std::int64_t>(count));
  }
  digits_ = std::move(kept);
}

std::string Nsn::formatted() const {
  return nsc() + "-" + ncb() + "-" + digits_.substr(6, 3) + "-" + digits_.substr(9, 4);
}

}  // namespace kelm
