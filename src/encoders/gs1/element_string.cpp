/*
 * Reads element strings in parenthesis or bracket syntax into Gs1Element lists, reorders them by a
 * fixed rank, and writes them back in bracket syntax or counts their data characters.
 * parseGs1Elements scans with aiAt, which recognises an AI only as the opening mark, two to four
 * digits and the closing mark. Everything up to the next such AI is the value. gs1Ordered sorts by
 * rank(), where a lower rank comes first.
 */
#include "encoders/gs1/element_string.h"

#include <algorithm>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/text_scan.h"
#include "models/errors.h"
#include "models/gs1_text.h"
#include "models/message_text.h"

namespace kelm {
namespace {

constexpr std::size_t kMinAiDigits = 2;
constexpr std::size_t kMaxAiDigits = 4;

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The AI that starts at `at` ("(" or "[" then 2–4 digits then the closing mark), or none.
std::optional<std::string_view> aiAt(std::string_view text, std::size_t at, char open, char close) {
  if (at >= text.size() || text[at] != open) return std::nullopt;
  // The nearest closing mark is used. If the text between the marks is not two to four digits, no
  // AI starts here.
  const std::size_t end = text.find(close, at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view ai = text.substr(at + 1, end - at - 1);
  if (ai.size() < kMinAiDigits || ai.size() > kMaxAiDigits || !allDigits(ai)) return std::nullopt;
  return ai;
}

[[noreturn]] void badAiAt(std::string_view text, std::size_t at) {
  throw FormatError("A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): " +
                        quotedExcerpt(text.substr(at)) + " does not start with one",
                    std::string(text));
}

// Ranks: 0 for the keys 00 and 01, 1 for predefined-length AIs, 2 for the others, 3 for the serial
// 21.
int rank(const Gs1Element& e) {
  if (e.ai == "00" || e.ai == "01") return 0;
  if (e.ai == "21") return 3;
  return isPredefinedLengthAi(e.ai) ? 1 : 2;
}

}  // namespace

Gs1Elements parseGs1Elements(std::string_view text) {
  if (text.empty()) return {};
  // The first character fixes the syntax for the whole text. Text starting with anything else
  // fails at position 0 in badAiAt.
  const bool brackets = text.front() == '[';
  const char open = brackets ? '[' : '(';
  const char close = brackets ? ']' : ')';
  Gs1Elements elements;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto ai = aiAt(text, at, open, close);
    if (!ai) badAiAt(text, at);
    // Skips the AI digits and both marks: for "(11)250101", `at` 0 and AI "11" give valueStart 4.
    const std::size_t valueStart = at + ai->size() + 2;
    std::size_t next = valueStart;
    // The value runs until a valid AI starts. In "(21)A(B)C", "(B)" has a non-digit between its
    // marks, so it stays in the value.
    while (next < text.size() && !aiAt(text, next, open, close)) {
      // In the bracket form a bracket that does not open an AI is malformed, never a value.
      if (brackets && (text[next] == '[' || text[next] == ']')) badAiAt(text, next);
      ++next;
    }
    // Two AIs back to back, or an AI at the very end, leave an empty value.
    if (next == valueStart) {
      throw FormatError(aiLabel(*ai) + " needs a value", std::string(text));
    }
    elements.push_back({std::string(*ai), std::string(text.substr(valueStart, next - valueStart))});
    at = next;
  }
  return elements;
}

Gs1Elements gs1Ordered(Gs1Elements elements) {
  // An element string holds a handful of AIs: a stable insertion sort, which needs no buffer (a
  // run of a million rows orders each row's elements).
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const int r = rank(elements[i]);
    std::size_t at = i;
    while (at > 0 && rank(elements[at - 1]) > r) --at;
    if (at == i) continue;
    Gs1Element moved = std::move(elements[i]);
    // Shifts the passed elements one slot to the right; `moved` then fills the gap at `at`.
    std::move_backward(elements.begin() + static_cast<std::ptrdiff_t>(at),
                       elements.begin() + static_cast<std::ptrdiff_t>(i),
                       elements.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    elements[at] = std::move(moved);
  }
  return elements;
}

std::string gs1Bracketed(const Gs1Elements& elements) {
  std::string text;
  for (const Gs1Element& e : elements) {
    text += '[';
    text += e.ai;
    text += ']';
    text += e.value;
  }
  return text;
}

std::size_t gs1DataCharacters(const Gs1Elements& elements) {
  std::size_t count = 0;
  // Marks are not counted: "[01]80614141123458[21]6789" gives 2 + 14 + 2 + 4 = 22.
  for (const Gs1Element& e : elements) count += e.ai.size() + e.value.size();
  return count;
}

}  // namespace kelm
