// Every rule of GS1's syntax dictionary on an element string: each AI known, each value's parts
// (character set, length, linters), AIs given twice with different values, the AIs an AI needs
// (req=) and those it may not appear with (ex=).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "encoders/gs1/element_string.h"
#include "encoders/gs1/syntax_dictionary.h"

namespace kelm {

// FormatError with one message naming the first rule broken: "AI (254) needs AI (414) location
// GLN in the same code", "AI (235) may not be used with AI (21) serial number", "AI (422)
// country of origin: 999 is not an ISO 3166 country code."
void checkGs1Elements(const Gs1Elements& elements);
void checkGs1Elements(const Gs1Elements& elements, const Gs1SyntaxDictionary& dictionary);

// The rules between the AIs, in the order checkGs1Elements applies them around the values
// checks: no AI twice with different values (first), and, once every value is known to be good,
// each AI's requisites and exclusions.
void checkGs1Repeats(const Gs1Elements& elements);
void checkGs1Combination(const Gs1Elements& elements, const Gs1SyntaxDictionary& dictionary);

// What is wrong with one AI's value by itself, as checkGs1Elements says it, or none.
std::optional<std::string> gs1ValueProblem(std::string_view ai, std::string_view value,
                                           const Gs1SyntaxDictionary& dictionary);

}  // namespace kelm
