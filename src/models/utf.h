// Conversions between the UTF-8 text the core holds and the UTF-16 text of the window toolkit.
// Every text field of the workspace holds valid UTF-8; these helpers keep it so at the boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelm::utf {

// UTF-8 form of UTF-16 text; each unpaired surrogate becomes U+FFFD.
std::string fromUtf16(std::u16string_view text);

// UTF-16 form of valid UTF-8 text.
std::u16string toUtf16(std::string_view text);

// UTF-8 form of code points; a surrogate or a value past U+10FFFF becomes U+FFFD.
std::string fromUtf32(std::u32string_view text);

// The code points of UTF-8 text; each malformed sequence becomes U+FFFD.
std::u32string toUtf32(std::string_view text);

// Bytes the UTF-16 text occupies in UTF-8, an unpaired surrogate counting 3 (as U+FFFD does).
std::int64_t utf8ByteCount(std::u16string_view text);

// Number of UTF-16 code units of valid UTF-8 text.
std::size_t utf16Length(std::string_view text);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string sanitize(std::string_view bytes);

bool isValid(std::string_view bytes);

}  // namespace kelm::utf
