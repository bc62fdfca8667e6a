/*
 * Converts text between UTF-8, UTF-16 and UTF-32 code points, turning each malformed or unpaired
 * unit into U+FFFD instead of failing. Two private helpers do most of the work. decodeOne checks
 * and decodes one UTF-8 sequence for toUtf32, sanitize and isValid. appendCodePoint writes one
 * code point as UTF-8 for fromUtf16 and sanitize. toUtf16 goes through toUtf32, so malformed UTF-8
 * also reaches UTF-16 as U+FFFD, while utf8ByteCount and utf16Length count without building a
 * string.
 */
#include "models/utf.h"

namespace kelm::utf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Callers pass a code point that is neither a surrogate nor above U+10FFFF. The lead byte's marker
// bits are ORed with the high bits, and each continuation byte carries 6 bits: U+00E9 gives 0xC3
// 0xA9.
void appendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at `pos`; returns its length in bytes, or 0 when the sequence is
// malformed (overlong, surrogate, beyond U+10FFFF or truncated).
std::size_t decodeOne(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  // The lead byte's prefix gives the length and its payload bits. min is the smallest code point
  // that needs this length, so an overlong form such as 0xC0 0x80 for U+0000 decodes below min and
  // is refused by the final check.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed instead of being read past the
  // end.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string fromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one combines into one code point: D83D DE00 gives 0x10000
    // + 0x3D*1024 + 0x200 = U+1F600, and the low unit is skipped.
    if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      cp = 0x10000 + (cp - 0xD800) * 1024 + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
      cp = kReplacement;
    }
    appendCodePoint(out, cp);
  }
  return out;
}

std::u32string toUtf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = decodeOne(text, i, cp);
    // Only one byte is skipped, so the following bytes are decoded afresh. A 3-byte sequence cut
    // to E2 82 at the end yields U+FFFD for E2 and another for the stray continuation byte 82.
    if (len == 0) {
      cp = kReplacement;
      len = 1;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char32_t cp : toUtf32(text)) {
    // Code points above U+FFFF split into a pair: U+1F600 minus 0x10000 is 0xF600, giving
    // 0xD800+0x3D and 0xDC00+0x200. Values here are valid code points because toUtf32 produced
    // them.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::int64_t utf8ByteCount(std::u16string_view text) {
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      cp = 0x10000 + (cp - 0xD800) * 1024 + (text[i + 1] - 0xDC00);
      ++i;
    }
    // The thresholds are those of appendCodePoint, so the count equals the size of the string
    // fromUtf16 would build for the same text.
    bytes += cp <= 0x7F ? 1 : cp <= 0x7FF ? 2 : cp > 0xFFFF ? 4 : 3;
  }
  return bytes;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char b : text) {
    // Every byte that is not a continuation byte starts a code point; 4-byte ones need a pair.
    if ((b & 0xC0) != 0x80) units += (b >= 0xF0) ? 2 : 1;
  }
  return units;
}

std::string sanitize(std::string_view bytes) {
  // Valid input is copied whole, without a rebuild sequence by sequence.
  if (isValid(bytes)) return std::string(bytes);
  std::string out;
  // The 8 spare bytes leave room for a few replacements, each taking 3 bytes where the bad byte
  // took 1.
  out.reserve(bytes.size() + 8);
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const std::size_t len = decodeOne(bytes, i, cp);
    // A bad byte becomes the 3 bytes of U+FFFD and decoding resumes at the next byte; well-formed
    // sequences are copied byte for byte.
    if (len == 0) {
      appendCodePoint(out, kReplacement);
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

bool isValid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const std::size_t len = decodeOne(bytes, i, cp);
    // Stops at the first malformed sequence; empty text is valid.
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string fromUtf32(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // Replacing these before encoding leaves the 4-byte branch with only U+10000 to U+10FFFF.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace kelm::utf
