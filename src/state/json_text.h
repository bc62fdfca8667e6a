// JSON text as project files hold it: two-space indentation, one member per line, and every
// double written with a fractional part so that it reads back as a double.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kelm {

// Objects and arrays open on their key's line and close on a line of their own; empty ones are
// "{}" and "[]". Strings are escaped as JSON requires (quotation mark, backslash, control
// characters) and every other character is written as it is; malformed UTF-8 becomes U+FFFD.
// Doubles use the shortest text that reads back as the same double, with ".0" added where it has
// no fractional part (300.0, 1.0e+21); JSON has no form for NaN and infinities, so they are null.
// No newline follows the last closing brace.
std::string indentedJson(const nlohmann::ordered_json& value);

// The text of one double as indentedJson writes it.
std::string jsonDouble(double value);

}  // namespace kelm
