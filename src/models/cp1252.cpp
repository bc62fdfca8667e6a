/*
 * Converts UTF-8 to the single bytes of Windows-1252. nextCodePoint decodes one code point and
 * moves past it, cp1252Byte maps it to a byte, and toCp1252 and fitsCp1252 both walk the text with
 * that pair.
 */
#include "models/cp1252.h"

#include <array>
#include <cstdint>

namespace kelm {

namespace {

// The code points at 0x80 to 0x9F; 0 where the code page leaves a hole.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The table's zero holes never match, because a zero code point already returns "?" as a control
// character.
char cp1252Byte(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\r') return ' ';
  if (c < 0x20 || c == 0x7F) return '?';
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // Table position i stands for byte 0x80 + i, so a match is found by a linear search of 32
    // entries.
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  // Requires at < text.size(); the caller's loop keeps that.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // Leads 0x80 to 0xC1 and 0xF5 upward keep length 0 and decode to U+FFFD.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  }
  // A truncated or broken sequence moves one byte only, so each byte after it is read again as a
  // lead of its own.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  at += length;
  return c;
}

std::string toCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();)
    out += cp1252Byte(nextCodePoint(utf8, at));
  return out;
}

bool fitsCp1252(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, at);
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    // A literal "?" maps to itself and still fits; U+FFFD from malformed input does not fit.
    if (!control && c != '?' && cp1252Byte(c) == '?') return false;
  }
  return true;
}

}  // namespace kelm
