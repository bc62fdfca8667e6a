/*
 * Names the GS1 Application Identifiers that messages mention, from a fixed table built once on
 * first use. A lookup walks the table in order and takes the first entry whose covers() accepts
 * the code; an entry is either one AI or a range of same-length numeric codes. aiLabel turns a
 * code into message text, adding the name when the table has one.
 */
#include "encoders/gs1/application_identifiers.h"

#include <algorithm>
#include <charconv>

namespace kelm {
namespace {

// Ranges give both ends with the same digit count, and single AIs repeat the code. Every view
// points at a string literal, so none dangles.
std::vector<ApplicationIdentifier> buildTable() {
  std::vector<ApplicationIdentifier> table = {
      {"00", "00", "SSCC"},
      {"01", "01", "GTIN"},
      {"02", "02", "GTIN of contained items"},
      {"10", "10", "batch/lot"},
      {"11", "11", "production date"},
      {"12", "12", "due date"},
      {"13", "13", "packaging date"},
      {"15", "15", "best-before date"},
      {"16", "16", "sell-by date"},
      {"17", "17", "expiry date"},
      {"20", "20", "product variant"},
      {"21", "21", "serial number"},
      {"22", "22", "consumer product variant"},
      {"240", "240", "additional product identification"},
      {"241", "241", "customer part number"},
      {"250", "250", "secondary serial number"},
      {"251", "251", "reference to source entity"},
      {"30", "30", "variable count"},
      {"3100", "3105", "net weight in kg"},
      {"3300", "3305", "gross weight in kg"},
      {"37", "37", "count of trade items"},
      {"400", "400", "customer's order number"},
      {"410", "410", "ship-to GLN"},
      {"414", "414", "location GLN"},
      {"422", "422", "country of origin"},
      {"7003", "7003", "expiry date and time"},
      {"7240", "7240", "protocol ID"},
      {"710", "710", "German PZN"},
      {"711", "711", "French CIP"},
      {"712", "712", "Spanish national code"},
      {"713", "713", "Brazilian DRN"},
      {"714", "714", "Portuguese AIM"},
      {"715", "715", "US NDC"},
      {"716", "716", "Italian AIC"},
      {"717", "717", "Swedish SRN"},
      {"8200", "8200", "product URL"},
      {"90", "90", "mutually agreed information"},
      {"91", "99", "company internal information"},
  };
  return table;
}

// Parses the leading digits; when there are none, from_chars leaves value at 0.
int number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

bool ApplicationIdentifier::covers(std::string_view ai) const {
  // The length check comes first, so "091" is refused even though its number, 91, lies in 91–99.
  if (ai.size() != first.size()) return false;
  if (first == last) return ai == first;
  // "3103" gives 3103, which is inside 3100–3105; "31A3" parses only "31", and the digit check
  // refuses it anyway.
  const int n = number(ai);
  return ai.find_first_not_of("0123456789") == std::string_view::npos && n >= number(first) &&
         n <= number(last);
}

const std::vector<ApplicationIdentifier>& applicationIdentifiers() {
  static const std::vector<ApplicationIdentifier> table = buildTable();
  return table;
}

const ApplicationIdentifier* findApplicationIdentifier(std::string_view ai) {
  const auto& table = applicationIdentifiers();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const ApplicationIdentifier& e) { return e.covers(ai); });
  // A pointer into the static table, valid for the rest of the program; null when no entry covers
  // the code.
  return it == table.end() ? nullptr : &*it;
}

std::string aiLabel(std::string_view ai) {
  // "17" gives "AI (17) expiry date"; a code with no entry gives only "AI (8030)".
  std::string text = "AI (" + std::string(ai) + ")";
  if (const ApplicationIdentifier* entry = findApplicationIdentifier(ai)) {
    text += " " + std::string(entry->name);
  }
  return text;
}

}  // namespace kelm
