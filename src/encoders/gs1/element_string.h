// GS1 element strings as lists of AIs and values: read from what the user types, ordered as GS1
// recommends, and written in each syntax Kelm prints (element_rules checks them, digital_link
// writes their Digital Link).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct Gs1Element {
  std::string ai;
  std::string value;
  bool operator==(const Gs1Element&) const = default;
};
using Gs1Elements = std::vector<Gs1Element>;

// Reads "(11)250101(15)270131" or "[11]250101[15]270131". In the parenthesis form an AI is "("
// two to four digits ")"; any other parenthesis belongs to a value, so "(21)A(B)C" is serial
// "A(B)C". The bracket form is unambiguous for every value. FormatError says what is wrong: text
// before the first AI, an AI that is not 2–4 digits, an empty value.
Gs1Elements parseGs1Elements(std::string_view text);

// GS1's recommended order: the primary key (00 or 01) first, then AIs of predefined length, then
// the others, the serial (21) last; AIs of one kind keep their order.
Gs1Elements gs1Ordered(Gs1Elements elements);

// "[01]80614141123458[21]6789".
std::string gs1Bracketed(const Gs1Elements& elements);

// Data characters of the element string as GS1-128 counts them against its 48: AI digits and
// values.
std::size_t gs1DataCharacters(const Gs1Elements& elements);
inline constexpr std::size_t kGs1_128MaxDataCharacters = 48;

}  // namespace kelm
