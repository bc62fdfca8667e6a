#include "models/message_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "models/utf.h"

namespace kelm {
namespace {

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The code point of a two- or three-byte sequence that must be escaped (C1 controls, the line and
// paragraph separators), or 0.
unsigned lineBreakingAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (byte(0) == 0xC2 && at + 1 < text.size() && byte(1) >= 0x80 && byte(1) <= 0x9F) {
    length = 2;
    return byte(1);
  }
  if (byte(0) == 0xE2 && at + 2 < text.size() && byte(1) == 0x80 &&
      (byte(2) == 0xA8 || byte(2) == 0xA9 || (byte(2) >= 0x8B && byte(2) <= 0x8F))) {
    // The line and paragraph separators, and the zero-width characters, which show as nothing.
    length = 3;
    return 0x2000u + byte(2) - 0x80u;
  }
  if (byte(0) == 0xEF && at + 2 < text.size() && byte(1) == 0xBB && byte(2) == 0xBF) {
    length = 3;  // a byte-order mark: invisible where it is quoted
    return 0xFEFFu;
  }
  return 0;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    std::size_t length = 0;
    if (const unsigned code = byte >= 0xC2 ? lineBreakingAt(text, at, length) : 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
      shown += escaped;
      at += length - 1;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string quotedFirstCharacter(std::string_view text) {
  const std::string first = excerpt(text, 1);
  constexpr std::string_view kEllipsis = "…";
  if (!first.ends_with(kEllipsis)) return "\"" + first + "\"";
  return "\"" + first.substr(0, first.size() - kEllipsis.size()) + "\"";
}

std::string quotedExcerpt(std::string_view text, std::size_t maxCharacters) {
  return "\"" + excerpt(text, maxCharacters) + "\"";
}

std::string quotedPath(std::string_view path, std::size_t maxCharacters) {
  const std::string text = utf::sanitize(path);
  std::vector<std::size_t> starts;  // where each character begins
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!isContinuation(text[at])) starts.push_back(at);
  }
  if (starts.size() <= maxCharacters) return "\"" + escapeControls(text) + "\"";
  // The end is the part that tells files apart, so it gets the larger half.
  const std::size_t kept = maxCharacters > 0 ? maxCharacters - 1 : 0;
  const std::size_t head = kept / 3;
  const std::size_t tail = kept - head;
  const std::string_view all(text);
  return "\"" + escapeControls(all.substr(0, starts[head])) + "…" +
         escapeControls(all.substr(starts[starts.size() - tail])) + "\"";
}

std::string excerpt(std::string_view text, std::size_t maxCharacters) {
  // Only the head is looked at, so a huge text costs no more than a short one: four bytes per
  // character at most, and one character more tells whether anything follows.
  const std::string head = utf::sanitize(text.substr(0, 4 * (maxCharacters + 1)));
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < head.size() && characters < maxCharacters) {
    ++end;
    while (end < head.size() && isContinuation(head[end]))
      ++end;
    ++characters;
  }
  const bool cut = end < head.size();
  return escapeControls(std::string_view(head).substr(0, end)) + (cut ? "…" : "");
}

}  // namespace kelm
