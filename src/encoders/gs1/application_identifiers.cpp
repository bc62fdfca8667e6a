#include "encoders/gs1/application_identifiers.h"

#include <algorithm>
#include <charconv>

#include "models/gs1_text.h"

namespace kelm {
namespace {

std::vector<ApplicationIdentifier> buildTable() {
  constexpr std::string_view kTrade = "01,02,03,8006,8026";
  std::vector<ApplicationIdentifier> table = {
      {"00", "00", "SSCC", "SSCC", "N18,csum,gcppos2", ""},
      {"01", "01", "GTIN", "GTIN", "N14,csum,gcppos2", ""},
      {"02", "02", "CONTENT", "GTIN of contained items", "N14,csum,gcppos2", "37"},
      {"10", "10", "BATCH/LOT", "batch/lot", "X..20", kTrade},
      {"11", "11", "PROD DATE", "production date", "N6,yymmd0", kTrade},
      {"12", "12", "DUE DATE", "due date", "N6,yymmd0", "8020"},
      {"13", "13", "PACK DATE", "packaging date", "N6,yymmd0", kTrade},
      {"15", "15", "BEST BEFORE or BEST BY", "best-before date", "N6,yymmd0", kTrade},
      {"16", "16", "SELL BY", "sell-by date", "N6,yymmd0", kTrade},
      {"17", "17", "USE BY or EXPIRY", "expiry date", "N6,yymmd0", "01,02,03,255,8006,8026"},
      {"20", "20", "VARIANT", "product variant", "N2", kTrade},
      {"21", "21", "SERIAL", "serial number", "X..20", "01,03,8006"},
      {"22", "22", "CPV", "consumer product variant", "X..20", "01"},
      {"240", "240", "ADDITIONAL ID", "additional product identification", "X..30", kTrade},
      {"241", "241", "CUST. PART No.", "customer part number", "X..30", kTrade},
      {"250", "250", "SECONDARY SERIAL", "secondary serial number", "X..30",
       "01+21,03+21,8006+21"},
      {"251", "251", "REF. TO SOURCE", "reference to source entity", "X..30", "01,03,8006"},
      {"30", "30", "VAR. COUNT", "variable count", "N..8", "01,02"},
      {"3100", "3105", "NET WEIGHT (kg)", "net weight in kg", "N6", "01,02"},
      {"3300", "3305", "GROSS WEIGHT (kg)", "gross weight in kg", "N6", "00,01"},
      {"37", "37", "COUNT", "count of trade items", "N..8", "00+02,00+8026"},
      {"400", "400", "ORDER NUMBER", "customer's order number", "X..30", ""},
      {"410", "410", "SHIP TO LOC", "ship-to GLN", "N13,csum,gcppos1", ""},
      {"414", "414", "LOC No.", "location GLN", "N13,csum,gcppos1", ""},
      {"422", "422", "ORIGIN", "country of origin", "N3,iso3166", kTrade},
      {"7003", "7003", "EXPIRY TIME", "expiry date and time", "N6,yymmdd N4,hhmi", "01,02,03"},
      {"7240", "7240", "PROTOCOL", "protocol ID", "X..20", "01,8006"},
      {"710", "710", "NHRN PZN", "German PZN", "X..20", "01"},
      {"711", "711", "NHRN CIP", "French CIP", "X..20", "01"},
      {"712", "712", "NHRN CN", "Spanish national code", "X..20", "01"},
      {"713", "713", "NHRN DRN", "Brazilian DRN", "X..20", "01"},
      {"714", "714", "NHRN AIM", "Portuguese AIM", "X..20", "01"},
      {"715", "715", "NHRN NDC", "US NDC", "X..20", "01"},
      {"716", "716", "NHRN AIC", "Italian AIC", "X..20", "01"},
      {"717", "717", "NHRN SRN", "Swedish SRN", "X..20", "01"},
      {"8200", "8200", "PRODUCT URL", "product URL", "X..70", "01"},
      {"90", "90", "INTERNAL", "mutually agreed information", "X..30", ""},
      {"91", "99", "INTERNAL", "company internal information", "X..90", ""},
  };
  for (ApplicationIdentifier& entry : table) {
    entry.predefinedLength = isPredefinedLengthAi(entry.first);
  }
  return table;
}

int number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

bool ApplicationIdentifier::covers(std::string_view ai) const {
  if (ai.size() != first.size()) return false;
  if (first == last) return ai == first;
  const int n = number(ai);
  return ai.find_first_not_of("0123456789") == std::string_view::npos && n >= number(first) &&
         n <= number(last);
}

int ApplicationIdentifier::minLength() const {
  // "X..20" and "N..8" are variable from 1; "N6" and "N6,yymmdd N4,hhmi" are the sum of their
  // fixed components.
  if (format.find("..") != std::string_view::npos) return 1;
  return maxLength();
}

int ApplicationIdentifier::maxLength() const {
  int total = 0;
  std::size_t at = 0;
  while (at < format.size()) {
    std::size_t end = format.find(' ', at);
    if (end == std::string_view::npos) end = format.size();
    std::string_view component = format.substr(at, end - at);
    component = component.substr(0, component.find(','));
    component.remove_prefix(1);  // the type letter
    if (component.starts_with("..")) component.remove_prefix(2);
    total += number(component);
    at = end + 1;
  }
  return total;
}

const std::vector<ApplicationIdentifier>& applicationIdentifiers() {
  static const std::vector<ApplicationIdentifier> table = buildTable();
  return table;
}

const ApplicationIdentifier* findApplicationIdentifier(std::string_view ai) {
  const auto& table = applicationIdentifiers();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const ApplicationIdentifier& e) { return e.covers(ai); });
  return it == table.end() ? nullptr : &*it;
}

std::string aiLabel(std::string_view ai) {
  std::string text = "AI (" + std::string(ai) + ")";
  if (const ApplicationIdentifier* entry = findApplicationIdentifier(ai)) {
    text += " " + std::string(entry->name);
  }
  return text;
}

}  // namespace kelm
