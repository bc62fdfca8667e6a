// The serial number of an SGTIN as GS1 AI (21) defines it: 1 to 20 characters of GS1 character
// set 82. Every syntax the serial is written in (element string, Digital Link, EPC pure-identity URI) holds
// the same serial, so it is checked once, whatever the format.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelm {

inline constexpr std::size_t kMaxSerialCharacters = 20;
inline constexpr std::string_view kCset82Description =
    "GS1 character set 82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_";

// The 82 characters alphanumeric GS1 AIs may hold.
bool isCset82(char c);

// Throws FormatError naming the problem: an empty serial, one longer than 20 characters, or the
// first character outside set 82.
void checkGs1Serial(std::string_view serial);

}  // namespace kelm
