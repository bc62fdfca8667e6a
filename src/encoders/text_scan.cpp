/*
 * Recognises one white-space character at a position, as a single ASCII byte or a UTF-8 sequence
 * of two or three bytes, and trims such characters from both ends of a string.
 */
#include "encoders/text_scan.h"

namespace kelm {

bool isWhitespaceAt(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) {
    length = 1;
    return true;
  }
  // Bytes past the end read as 0, so a sequence cut short at the end of text matches nothing.
  auto byteAt = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const unsigned char b1 = byteAt(pos + 1), b2 = byteAt(pos + 2);
  // U+0085 and U+00A0
  if (b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0)) {
    length = 2;
    return true;
  }
  // U+1680
  if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) {
    length = 3;
    return true;
  }
  // U+2000–U+200A, U+2028, U+2029, U+202F, U+205F
  if (b0 == 0xE2 && b1 == 0x80 &&
      ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) {
    length = 3;
    return true;
  }
  if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) {
    length = 3;
    return true;
  }
  // U+3000
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {
    length = 3;
    return true;
  }
  // U+FEFF
  if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) {
    length = 3;
    return true;
  }
  return false;
}

std::string_view trimWhitespace(std::string_view text) {
  std::size_t start = 0, len = 0;
  while (start < text.size() && isWhitespaceAt(text, start, len))
    start += len;
  std::size_t end = start;
  // Find the end of the last non-space character.
  for (std::size_t pos = start; pos < text.size();) {
    if (isWhitespaceAt(text, pos, len)) {
      pos += len;
    } else {
      ++pos;
      while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        ++pos;
      end = pos;
    }
  }
  return text.substr(start, end - start);
}

}  // namespace kelm
