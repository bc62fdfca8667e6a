// How a number field turns typed text into a number and a number into text, and when a value
// from outside replaces what the user typed. Qt-free so the rules can be tested on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelm::number_field {

// The text a number field shows for `value`: whole numbers without a decimal point ("300", "0"
// also for -0, "-3"), others as the shortest text that reads back as the same double ("0.33").
std::string fmt(double value);

// The number the typed text means, surrounding white space ignored: sign, digits with an
// optional decimal point, optional exponent. Empty text, "-", "1e", "NaN" and anything not
// finite mean nothing.
std::optional<double> parse(std::string_view text);

// Whether a field showing `text` may keep it when its owner gives it `value`: only when the text
// already means exactly that value ("2.50" for 2.5), so typing is never re-formatted under the
// cursor while a rounded or clamped value replaces the text at once.
bool keepsText(std::string_view text, double value);

// A whole-number row's reading of the text: an integer literal exactly (running numbers up to
// 10^18 are beyond a double's whole digits), anything else parse() rounds half away from zero,
// saturating at the ends of the int64 range.
std::optional<std::int64_t> parseWhole(std::string_view text);
// keepsText for a whole-number row.
bool keepsWholeText(std::string_view text, std::int64_t value);

}  // namespace kelm::number_field
