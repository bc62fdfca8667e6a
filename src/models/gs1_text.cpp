/*
 * Converts bracketed GS1 element strings to their parenthesis form and counts the characters a GS1
 * symbol carries for them.
 */
#include "models/gs1_text.h"

#include <array>

namespace kelm {

std::string gs1Shown(std::string_view bracketed) {
  std::string shown(bracketed);
  // Every bracket is replaced; brackets cannot occur inside GS1 values, so each one delimits an
  // AI.
  for (char& c : shown) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
  }
  return shown;
}

bool isPredefinedLengthAi(std::string_view ai) {
  static constexpr std::array<std::string_view, 22> kPrefixes{
      "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
      "17", "18", "19", "20", "23", "31", "32", "33", "34", "35", "36"};
  if (ai.size() < 2) return false;
  const std::string_view prefix = ai.substr(0, 2);
  if (prefix == "41") return true;
  for (std::string_view p : kPrefixes) {
    if (p == prefix) return true;
  }
  return false;
}

std::int64_t gs1EncodedLength(std::string_view bracketed) {
  // Example: "[01]80614141123458[21]6789" counts 1 + 2 + 14 + 2 + 4 = 23, with no separator
  // because AI 01 is predefined.
  std::int64_t length = 1;  // FNC1 in first position
  bool separatorPending = false;
  std::size_t i = 0;
  while (i < bracketed.size()) {
    if (bracketed[i] != '[') {
      ++length;
      ++i;
      continue;
    }
    const std::size_t close = bracketed.find(']', i);
    // An unclosed bracket counts the rest of the text, the bracket included, as plain characters.
    if (close == std::string_view::npos) return length + static_cast<std::int64_t>(bracketed.size() - i);
    // A separator is counted only when a further AI follows, so none is counted after the last
    // value.
    if (separatorPending) ++length;
    const std::string_view ai = bracketed.substr(i + 1, close - i - 1);
    length += static_cast<std::int64_t>(ai.size());
    separatorPending = !isPredefinedLengthAi(ai);
    i = close + 1;
  }
  return length;
}

}  // namespace kelm
