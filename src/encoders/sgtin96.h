// The SGTIN-96 EPC binary encoding an RFID tag carries, and its tag URI
// (urn:epc:tag:sgtin-96:…). It holds a numeric serial only: below 2^38, without leading zeros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/data_source.h"

namespace kelm {

struct Sgtin96 {
  std::string tagUri;  // "urn:epc:tag:sgtin-96:3.0614141.812345.6789"
  std::string hex;     // the 96 bits as 24 upper-case hex digits, "3074257BF7194E4000001A85"
};

// The SGTIN-96 of a GTIN-14 and serial with the company prefix `companyPrefixLength` digits long
// (6 to 12) and the filter value `filter` (0 to 7), or why there is none, in the user's words
// ("the serial "(7)" is not a number (SGTIN-96 holds serials of digits only)").
std::variant<Sgtin96, std::string> sgtin96(std::string_view gtin14, std::string_view serial,
                                           std::int64_t companyPrefixLength, std::int64_t filter);

// What the readout states for RFID beside an SGTIN written as an EPC pure-identity URI: its
// SGTIN-96 tag URI and hex encoding with the filter value, or why the serial has none. Empty for
// any other source or format, and while the GTIN or serial is invalid.
std::vector<std::string> sgtin96Notes(const DataSourceInput& data);

}  // namespace kelm
