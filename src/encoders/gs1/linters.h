// GS1's linters: the named content checks the syntax dictionary attaches to parts of AI values
// (check digits, dates, country codes, …), and the character sets of the parts themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// What the linter `name` finds wrong with `value` (one part of an AI's value), in words that
// follow "AI (17) expiry date: ", or none when it passes. std::invalid_argument for a name this
// build does not know.
std::optional<std::string> gs1LintProblem(std::string_view name, std::string_view value);

// Whether this build implements the linter `name`; a dictionary naming another one is refused.
bool isKnownGs1Linter(std::string_view name);
std::vector<std::string_view> knownGs1Linters();

// The first character of `value` outside the dictionary's character set `charset` (N, X, Y, Z)
// as the 0-based index, or none.
std::optional<std::size_t> gs1CharsetViolation(char charset, std::string_view value);

// "digits", "GS1 character set 82 allows only …": what a part of charset `charset` may hold.
std::string gs1CharsetDescription(char charset);

}  // namespace kelm
