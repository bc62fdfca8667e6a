// zint's refusals ("Error 259: Invalid data length for AI (21)") told in the user's terms: which
// AI, which character, which limit.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// The message for zint's error text `errtxt` when encoding `data` as `zintSymbology` (BARCODE_…).
// Texts it does not know lose their "Error NNN: " prefix and are named after the symbology.
std::string zintUserMessage(int zintSymbology, std::string_view errtxt, std::string_view data);

}  // namespace kelm
