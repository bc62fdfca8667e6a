// Text for the PDF standard fonts, which read single bytes in WinAnsiEncoding (Windows-1252).
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// `utf8` in Windows-1252. A character without a form there, a control character and a byte that
// is not valid UTF-8 each become "?"; tab, line feed and carriage return become spaces.
std::string toCp1252(std::string_view utf8);

}  // namespace kelm
