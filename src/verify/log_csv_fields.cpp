/*
 * Splits a whole CSV text into rows of fields in one pass, honouring RFC 4180 quotes and dropping
 * one leading apostrophe from every field.
 */
#include "verify/log_csv_fields.h"

#include <iterator>

#include "verify/verify_error.h"

namespace kelm {

std::vector<std::vector<std::string>> readCsvRows(std::istream& in) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool inQuotes = false;
  const auto endField = [&] {
    // The apostrophe goes whether or not the field was quoted.
    if (field.starts_with('\'')) field.erase(0, 1);
    row.push_back(std::move(field));
    field.clear();
    quoted = false;
  };
  const auto endRow = [&] {
    endField();
    // A blank line yields a single empty field and is dropped.
    if (!(row.size() == 1 && row.front().empty())) rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !quoted) {
      inQuotes = true;
      quoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // CRLF ends the row at the LF.
    } else if (c == '\n') {
      endRow();
    } else {
      field += c;
    }
  }
  if (inQuotes) throw VerifyError("the log ends inside a quoted field");
  if (!field.empty() || !row.empty()) endRow();
  return rows;
}

}  // namespace kelm
