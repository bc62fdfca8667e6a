// GS1 element strings as Kelm carries them between layers: the bracket form
// "[01]80614141123458[21]6789". Square brackets lie outside GS1's character sets, so unlike the
// parenthesis form it stays unambiguous whatever a value holds ("[21](7)" is serial "(7)").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

// The element string as people read it: each AI in parentheses, "(01)80614141123458(21)6789".
std::string gs1Shown(std::string_view bracketed);

// The payload as people read it: `gs1Shown` for a GS1 element string, as it is otherwise.
inline std::string shownPayload(std::string_view payload, bool gs1) {
  return gs1 ? gs1Shown(payload) : std::string(payload);
}

// AIs whose values have a length GS1 predefines by their first two digits (00–04, 11–20, 23,
// 31–36, 41): no separator follows them.
bool isPredefinedLengthAi(std::string_view ai);

// Characters a GS1 symbol really carries for `bracketed`: FNC1 in first position, each AI's
// digits and value, and a separator after every value of an AI without predefined length that is
// not last.
std::int64_t gs1EncodedLength(std::string_view bracketed);

}  // namespace kelm
