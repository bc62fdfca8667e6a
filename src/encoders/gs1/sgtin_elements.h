// The GS1 data of a serialised trade item: GTIN and serial with the optional lot, expiry and
// further AIs, as one element list in GS1's order.
#pragma once

#include <string>
#include <string_view>

#include "encoders/gs1/element_string.h"

namespace kelm {

struct SgtinAttributes {
  std::string_view lot;       // AI (10); empty: none
  std::string_view expiry;    // AI (17), YYMMDD; empty: none
  std::string_view extraAis;  // further AIs as an element string; empty: none
};

// (01) `gtin14`, the attributes and (21) `serial`, ordered by gs1Ordered and checked against every
// rule of GS1's syntax dictionary (checkGs1Elements). FormatError naming what is wrong.
Gs1Elements sgtinElements(const std::string& gtin14, const std::string& serial,
                          const SgtinAttributes& attributes);

}  // namespace kelm
