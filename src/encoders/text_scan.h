// Character classes shared by the identifier encoders.
#pragma once

#include <string_view>

namespace kelm {

inline bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool isAsciiAlnum(char c) {
  return isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// White space as the identifier fields understand it: ASCII blanks and controls plus the
// Unicode spaces a paste may bring (NBSP, the U+2000 block, line/paragraph separators, ideographic
// space, BOM).
bool isWhitespaceAt(std::string_view text, std::size_t pos, std::size_t& length);

std::string_view trimWhitespace(std::string_view text);

}  // namespace kelm
