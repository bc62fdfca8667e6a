// How messages quote what the user typed: on one line, readable, and short however long the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelm {

inline constexpr std::size_t kQuotedCharacters = 40;

// The text with each control character written as an escape (\n, \r, \t, \xNN), and the
// characters that end a line elsewhere (U+0085, U+2028, U+2029) and the other C1 controls as
// \uXXXX, so that a message stays one line and no NUL cuts it short. Expects valid UTF-8.
std::string escapeControls(std::string_view text);

// The text's first `maxCharacters` characters, escaped as escapeControls does, and "…" when more
// followed: how a message shows what the user typed however long it is. Malformed UTF-8 bytes
// become U+FFFD.
std::string excerpt(std::string_view text, std::size_t maxCharacters = kQuotedCharacters);

// The text between double quotation marks: its first `maxCharacters` characters, escaped as
// escapeControls does, and "…" when more followed. Malformed UTF-8 bytes become U+FFFD.
std::string quotedExcerpt(std::string_view text, std::size_t maxCharacters = kQuotedCharacters);

// A path between double quotation marks, at most `maxCharacters` characters: a longer one keeps
// its start and its end (the file's name) with "…" between, escaped as escapeControls does.
// Malformed UTF-8 bytes become U+FFFD.
std::string quotedPath(std::string_view path, std::size_t maxCharacters = kQuotedCharacters);

// The first character of the text between double quotation marks, escaped as escapeControls
// does: how a message names the character at fault.
std::string quotedFirstCharacter(std::string_view text);

}  // namespace kelm
