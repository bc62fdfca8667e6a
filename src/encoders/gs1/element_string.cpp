#include "encoders/gs1/element_string.h"

#include <algorithm>
#include <array>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/sgtin.h"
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

int rank(const Gs1Element& e) {
  if (e.ai == "00" || e.ai == "01") return 0;
  if (e.ai == "21") return 3;
  return isPredefinedLengthAi(e.ai) ? 1 : 2;
}

bool present(const Gs1Elements& elements, std::string_view ai) {
  return std::any_of(elements.begin(), elements.end(), [&](const Gs1Element& e) {
    if (ai.ends_with("nn") || ai.ends_with('n')) {
      const std::string_view stem = ai.substr(0, ai.find('n'));
      return e.ai.size() == ai.size() && e.ai.starts_with(stem);
    }
    return e.ai == ai;
  });
}

// Whether one alternative of a rule ("01+21,03+21") is met.
bool paired(const Gs1Elements& elements, std::string_view rule) {
  std::size_t at = 0;
  while (at <= rule.size()) {
    std::size_t end = rule.find(',', at);
    if (end == std::string_view::npos) end = rule.size();
    const std::string_view alternative = rule.substr(at, end - at);
    bool all = true;
    std::size_t part = 0;
    while (part <= alternative.size()) {
      std::size_t plus = alternative.find('+', part);
      if (plus == std::string_view::npos) plus = alternative.size();
      all = all && present(elements, alternative.substr(part, plus - part));
      part = plus + 1;
    }
    if (all) return true;
    at = end + 1;
  }
  return false;
}

// "AI (01) GTIN or AI (02) GTIN of contained items or …", as a rule reads.
std::string ruleText(std::string_view rule) {
  std::string text;
  std::size_t at = 0;
  while (at <= rule.size()) {
    std::size_t end = rule.find(',', at);
    if (end == std::string_view::npos) end = rule.size();
    if (!text.empty()) text += " or ";
    std::string_view alternative = rule.substr(at, end - at);
    std::size_t part = 0;
    bool firstPart = true;
    while (part <= alternative.size()) {
      std::size_t plus = alternative.find('+', part);
      if (plus == std::string_view::npos) plus = alternative.size();
      if (!firstPart) text += " with ";
      text += aiLabel(alternative.substr(part, plus - part));
      firstPart = false;
      part = plus + 1;
    }
    at = end + 1;
  }
  return text;
}

}  // namespace

Gs1Elements parseGs1Elements(std::string_view text) {
  if (text.empty()) return {};
  const bool brackets = text.front() == '[';
  const char open = brackets ? '[' : '(';
  const char close = brackets ? ']' : ')';
  Gs1Elements elements;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto ai = aiAt(text, at, open, close);
    if (!ai) badAiAt(text, at);
    const std::size_t valueStart = at + ai->size() + 2;
    std::size_t next = valueStart;
    while (next < text.size() && !aiAt(text, next, open, close)) {
      // In the bracket form a bracket that does not open an AI is malformed, never a value.
      if (brackets && (text[next] == '[' || text[next] == ']')) badAiAt(text, next);
      ++next;
    }
    if (next == valueStart) {
      throw FormatError(aiLabel(*ai) + " needs a value", std::string(text));
    }
    elements.push_back({std::string(*ai), std::string(text.substr(valueStart, next - valueStart))});
    at = next;
  }
  return elements;
}

Gs1Elements gs1Ordered(Gs1Elements elements) {
  std::stable_sort(elements.begin(), elements.end(),
                   [](const Gs1Element& a, const Gs1Element& b) { return rank(a) < rank(b); });
  return elements;
}

void checkGs1Pairing(const Gs1Elements& elements) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (elements[i].ai == elements[j].ai) {
        throw FormatError(aiLabel(elements[i].ai) + " is given twice; a code carries each AI once",
                          elements[i].value);
      }
    }
  }
  for (const Gs1Element& e : elements) {
    const ApplicationIdentifier* entry = findApplicationIdentifier(e.ai);
    if (entry && !entry->pairedWith.empty() && !paired(elements, entry->pairedWith)) {
      throw FormatError(aiLabel(e.ai) + " needs " + ruleText(entry->pairedWith) +
                            " in the same code",
                        e.value);
    }
  }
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
  for (const Gs1Element& e : elements) count += e.ai.size() + e.value.size();
  return count;
}

std::string gs1DigitalLink(std::string_view base, const Gs1Elements& elements) {
  static constexpr std::array<std::string_view, 3> kQualifiers{"22", "10", "21"};
  const auto key = std::find_if(elements.begin(), elements.end(),
                                [](const Gs1Element& e) { return e.ai == "01"; });
  if (key == elements.end()) {
    throw FormatError("A GS1 Digital Link for a trade item needs AI (01) GTIN");
  }
  std::string uri = std::string(base) + "/01/" + key->value;
  for (std::string_view qualifier : kQualifiers) {
    for (const Gs1Element& e : elements) {
      if (e.ai == qualifier) uri += "/" + e.ai + "/" + percentEncodePathValue(e.value);
    }
  }
  char separator = '?';
  for (const Gs1Element& e : elements) {
    if (e.ai == "01" || std::find(kQualifiers.begin(), kQualifiers.end(), e.ai) != kQualifiers.end()) {
      continue;
    }
    uri += separator + e.ai + "=" + percentEncodePathValue(e.value);
    separator = '&';
  }
  return uri;
}

}  // namespace kelm
