// Text for the PDF standard fonts, which read single bytes in WinAnsiEncoding (Windows-1252).
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// `utf8` in Windows-1252. A character without a form there, a control character and a byte that
// is not valid UTF-8 each become "?"; tab, line feed and carriage return become spaces.
std::string toCp1252(std::string_view utf8);

// Whether toCp1252 keeps every character of `utf8`: each has a form in Windows-1252, or is a
// control character (shown as a space or "?" however the text is set).
bool fitsCp1252(std::string_view utf8);

// The code point of the UTF-8 sequence at `at`, moving `at` past it; a malformed sequence yields
// U+FFFD and moves one byte.
char32_t nextCodePoint(std::string_view utf8, std::size_t& at);

}  // namespace kelm
