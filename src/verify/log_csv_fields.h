// CSV as Kelm writes it (RFC 4180 quoting, CRLF or LF line ends) read back into rows of fields,
// with the spreadsheet guard undone: a field that begins with ' had it put there, and loses it.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kelm {

// VerifyError for an unclosed quotation mark.
std::vector<std::vector<std::string>> readCsvRows(std::istream& in);

}  // namespace kelm
