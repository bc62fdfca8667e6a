#include "formats/svg/svg_text.h"

#include <algorithm>

namespace kelm {

namespace {

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The length of the character at the start of `text`; a lead byte whose continuation bytes are
// missing or wrong counts one byte, so it is replaced alone.
std::size_t characterLength(std::string_view text) {
  const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(text[0])), text.size());
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Whether a multi-byte sequence encodes a character: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool validSequence(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() != utf8Length(lead) || lead < 0xC2 || lead > 0xF4) return false;
  const auto second = static_cast<unsigned char>(character[1]);
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second < 0xA0;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second < 0x90;
  return true;
}

// XML 1.0 allows tab, line feed, carriage return and every character from the space on, except
// the two noncharacters U+FFFE and U+FFFF.
bool allowedInXml(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (lead < 0x20) return lead == '\t' || lead == '\n' || lead == '\r';
  if (lead >= 0x80 && !validSequence(character)) return false;
  return character != "\xEF\xBF\xBE" && character != "\xEF\xBF\xBF";
}

}  // namespace

std::string xmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view character = text.substr(at, characterLength(text.substr(at)));
    at += character.size();
    if (!allowedInXml(character)) {
      out += "\xEF\xBF\xBD";
    } else if (character == "&") {
      out += "&amp;";
    } else if (character == "<") {
      out += "&lt;";
    } else if (character == ">") {
      out += "&gt;";
    } else if (character == "\"") {
      out += "&quot;";
    } else {
      out += character;
    }
  }
  return out;
}

std::vector<std::string_view> fixedWidthLines(std::string_view text, std::size_t capacity) {
  capacity = std::max<std::size_t>(capacity, 1);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (count == capacity) {
      lines.push_back(text.substr(start, at - start));
      start = at;
      count = 0;
    }
    at += characterLength(text.substr(at));
    ++count;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += characterLength(text.substr(at)))
    ++count;
  return count;
}

}  // namespace kelm
