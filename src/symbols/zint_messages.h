// zint's refusals ("Error 259: Invalid data length for AI (21)") told in the user's terms: which
// AI, which character, which limit.
#pragma once

#include <string>
#include <string_view>

namespace kelm {

// The message for zint's error text `errtxt` when encoding `data` as `zintSymbology` (BARCODE_…).
// Texts it does not know lose their "Error NNN: " prefix and are named after the symbology.
// `name`, when given, names the format the message is about in place of the symbology (zint
// checks GS1 data with one symbology whatever format the data is for).
std::string zintUserMessage(int zintSymbology, std::string_view errtxt, std::string_view data,
                            std::string_view name = {});

}  // namespace kelm
