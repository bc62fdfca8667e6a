#include "models/message_text.h"

#include <cstdio>

#include "models/utf.h"

namespace kelm {
namespace {

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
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
  const std::string excerpt = quotedExcerpt(text, 1);
  constexpr std::string_view kEllipsisQuote = "…\"";
  if (!excerpt.ends_with(kEllipsisQuote)) return excerpt;
  return excerpt.substr(0, excerpt.size() - kEllipsisQuote.size()) + "\"";
}

std::string quotedExcerpt(std::string_view text, std::size_t maxCharacters) {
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
  return "\"" + escapeControls(std::string_view(head).substr(0, end)) + (cut ? "…" : "") + "\"";
}

}  // namespace kelm
