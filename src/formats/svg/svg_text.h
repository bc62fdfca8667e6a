// Text as an SVG document holds it: XML character data that stays well-formed whatever the
// payload, and captions cut into lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// `text` as XML character data or attribute value: "&", "<", ">" and '"' as entities, and every
// character XML 1.0 does not allow (control characters but tab, line feed and carriage return;
// U+FFFE, U+FFFF; broken UTF-8) as U+FFFD.
std::string xmlText(std::string_view text);

// Consecutive pieces of at most `capacity` characters (at least one each); a piece never splits
// a character. Empty text gives no lines.
std::vector<std::string_view> fixedWidthLines(std::string_view text, std::size_t capacity);

// Characters of UTF-8 `text`.
std::size_t characterCount(std::string_view text);

}  // namespace kelm
