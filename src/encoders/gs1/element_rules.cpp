/*
 * Checks parsed GS1 elements against the syntax dictionary and turns the first rule broken into
 * one message. checkGs1Elements runs three stages in a fixed order: repeated AIs, each value by
 * itself through gs1ValueProblem, then requisites and exclusions through checkGs1Combination. That
 * last stage looks specs up without a null check, so it depends on the value stage having found
 * every AI. gs1ValueProblem walks the spec's components over the value and passes each part to
 * gs1CharsetViolation and gs1LintProblem from linters.cpp. The other helpers only build message
 * text.
 */
#include "encoders/gs1/element_rules.h"

#include <algorithm>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1/linters.h"
#include "models/errors.h"
#include "models/message_text.h"

namespace kelm {
namespace {

bool allNumeric(const Gs1AiSpec& spec) {
  return std::all_of(spec.components.begin(), spec.components.end(),
                     [](const Gs1Component& c) { return c.charset == 'N'; });
}

// "N6 N2 [N2] [N2]": the value's parts as the dictionary writes them.
std::string formatText(const Gs1AiSpec& spec) {
  std::string text;
  for (const Gs1Component& c : spec.components) {
    if (!text.empty()) text += ' ';
    std::string part(1, c.charset);
    // A part of fixed length shows one number, as "N6". A variable part shows only its maximum, as
    // "X..20".
    part += c.minLength == c.maxLength ? std::to_string(c.maxLength)
                                       : ".." + std::to_string(c.maxLength);
    text += c.optional ? "[" + part + "]" : part;
  }
  return text;
}

std::string wrongLength(std::string_view ai, const Gs1AiSpec& spec, std::string_view value) {
  // Limits of the whole value. The message says "digits" only when every part is numeric.
  const int min = spec.minLength();
  const int max = spec.maxLength();
  return aiLabel(ai) + " takes " +
         (min == max ? "exactly " + std::to_string(max)
                     : std::to_string(min) + " to " + std::to_string(max)) +
         (allNumeric(spec) ? " digits" : " characters") + "; " + quotedExcerpt(value) + " has " +
         std::to_string(value.size()) + ".";
}

std::string badCharacter(std::string_view ai, const Gs1AiSpec& spec, char charset,
                         std::string_view value, std::size_t at) {
  // Converts the 0-based index to a 1-based position: a bad character at index 0 reads "character
  // 1".
  const std::string who = aiLabel(ai) + ": character " + std::to_string(at + 1) + ", " +
                          quotedFirstCharacter(value.substr(at));
  if (charset == 'N') {
    // The wording depends on whether the whole AI is numeric or only this part is.
    return who + ", is not a digit; " +
           (allNumeric(spec) ? "this AI takes digits only." : "that part takes digits only.");
  }
  return who + ", is not allowed; " + gs1CharsetDescription(charset) + ".";
}

// "AI (01) GTIN or AI (02) … or AI (00) SSCC with AI (8026)"
std::string requisiteText(const Gs1Requisite& requisite) {
  std::string text;
  for (const Gs1AiGroup& group : requisite) {
    if (!text.empty()) text += " or ";
    // Groups are joined by "or" and the AIs inside a group by "with". This mirrors met(): a
    // requisite holds when any one group has all its AIs present.
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (i > 0) text += " with ";
      text += aiLabel(group[i]);
    }
  }
  return text;
}

bool present(const Gs1Elements& elements, std::string_view pattern) {
  // Matching goes through gs1AiMatches, so one pattern can stand for several AIs.
  return std::any_of(elements.begin(), elements.end(),
                     [&](const Gs1Element& e) { return gs1AiMatches(pattern, e.ai); });
}

bool met(const Gs1Elements& elements, const Gs1Requisite& requisite) {
  return std::any_of(requisite.begin(), requisite.end(), [&](const Gs1AiGroup& group) {
    return std::all_of(group.begin(), group.end(),
                       [&](const std::string& pattern) { return present(elements, pattern); });
  });
}

}  // namespace

std::optional<std::string> gs1ValueProblem(std::string_view ai, std::string_view value,
                                           const Gs1SyntaxDictionary& dictionary) {
  const Gs1AiSpec* spec = dictionary.find(ai);
  if (!spec) return "(" + std::string(ai) + ") is not a GS1 Application Identifier.";
  const int size = static_cast<int>(value.size());
  // The whole-value length is checked before the parts, so a value that is too short or too long
  // gets the length message, not a part message.
  if (size < spec->minLength() || size > spec->maxLength()) return wrongLength(ai, *spec, value);
  // Each part takes the next characters: a fixed part its length, the last part what is left.
  std::size_t at = 0;
  for (const Gs1Component& c : spec->components) {
    // Stops at the first optional part reached once the value is used up; no later part is
    // examined.
    if (at == value.size() && c.optional) break;
    // Each part takes up to its maximum, so a variable last part takes the rest. Example with
    // parts N6 N2 and seven characters: the first part takes 6, the second takes min(2, 1) = 1,
    // which is below its minimum of 2, so the value is cut short.
    const std::size_t take =
        std::min(static_cast<std::size_t>(c.maxLength), value.size() - at);
    if (static_cast<int>(take) < c.minLength) {
      return aiLabel(ai) + ": " + quotedExcerpt(value) + " does not fit GS1's format " +
             formatText(*spec) + "; a part is cut short.";
    }
    const std::string_view part = value.substr(at, take);
    if (const auto bad = gs1CharsetViolation(c.charset, part)) {
      // The violation index is relative to the part; adding `at` gives the position in the whole
      // value.
      return badCharacter(ai, *spec, c.charset, value, at + *bad);
    }
    // Linters run only after the part's characters pass, so they can rely on the part's character
    // set. The first linter problem is the one returned.
    for (const std::string& linter : c.linters) {
      if (const auto problem = gs1LintProblem(linter, part)) {
        return aiLabel(ai) + ": " + *problem + ".";
      }
    }
    at += take;
  }
  // Characters left over after the last part mean the value is longer than its parts can hold.
  if (at != value.size()) return wrongLength(ai, *spec, value);
  return std::nullopt;
}

void checkGs1Repeats(const Gs1Elements& elements) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Each pair is compared once, with j before i, so the error names the later of the two
    // elements.
    for (std::size_t j = 0; j < i; ++j) {
      // GS1 allows an AI again with the same value; with another value the code contradicts
      // itself.
      if (elements[i].ai == elements[j].ai && elements[i].value != elements[j].value) {
        throw FormatError(aiLabel(elements[i].ai) + " is given twice; a code carries each AI once",
                          elements[i].value);
      }
    }
  }
}

void checkGs1Combination(const Gs1Elements& elements, const Gs1SyntaxDictionary& dictionary) {
  for (const Gs1Element& e : elements) {
    // Every AI must be in the dictionary here. checkGs1Elements guarantees this by running the
    // value checks first.
    const Gs1AiSpec& spec = *dictionary.find(e.ai);
    for (const std::string& pattern : spec.exclusions) {
      for (const Gs1Element& other : elements) {
        // An AI never excludes itself, even when it matches the pattern (310n in 3103).
        if (other.ai != e.ai && gs1AiMatches(pattern, other.ai)) {
          throw FormatError(aiLabel(e.ai) + " may not be used with " + aiLabel(other.ai) +
                                " in the same code",
                            e.value);
        }
      }
    }
    // Every requisite must be met; within one requisite, the groups are alternatives.
    for (const Gs1Requisite& requisite : spec.requisites) {
      if (!met(elements, requisite)) {
        throw FormatError(aiLabel(e.ai) + " needs " + requisiteText(requisite) +
                              " in the same code",
                          e.value);
      }
    }
  }
}

void checkGs1Elements(const Gs1Elements& elements, const Gs1SyntaxDictionary& dictionary) {
  checkGs1Repeats(elements);
  for (const Gs1Element& e : elements) {
    if (const auto problem = gs1ValueProblem(e.ai, e.value, dictionary)) {
      throw FormatError(*problem, e.value);
    }
  }
  // Runs last, so combination errors are only reported for elements whose values are all valid.
  checkGs1Combination(elements, dictionary);
}

void checkGs1Elements(const Gs1Elements& elements) {
  checkGs1Elements(elements, gs1Dictionary());
}

}  // namespace kelm
