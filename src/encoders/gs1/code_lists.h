// The code lists GS1's linters check values against: countries, currencies and package types.
#pragma once

#include <string_view>

namespace kelm {

bool isIso3166Numeric(int code);            // 276: Germany
bool isIso3166Alpha2(std::string_view code);  // "DE"
bool isIso4217Numeric(int code);            // 978: euro
bool isPackageTypeCode(std::string_view code);  // "BX": box

}  // namespace kelm
