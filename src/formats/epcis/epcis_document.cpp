/*
 * Streams an EPCIS 2.0 JSON-LD document by hand. The constructor writes the head, each `add`
 * appends one EPC, and `finish` must be called once at the end to close the last event and the
 * document. Consecutive items sharing a lot and an expiry share an ObjectEvent until the per-event
 * cap is reached. Any change or a full event closes it and opens the next. Every string value goes
 * through `quoted`, so text from the context and the items cannot break the JSON. `expiryDate` and
 * `sglnProblem` are standalone checks.
 */
#include "formats/epcis/epcis_document.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kelm::epcis {
namespace {

// `nlohmann` produces an escaped JSON string literal. With ensure_ascii off, non-ASCII text stays
// UTF-8, and invalid UTF-8 is replaced with U+FFFD instead of throwing.
std::string quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false,
                                                nlohmann::json::error_handler_t::replace);
}

// An empty view counts as all digits, so callers check lengths separately.
bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Uses the UTC year; `gmtime_r` is the POSIX reentrant form.
int currentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return utc.tm_year + 1900;
}

}  // namespace

EpcisDocumentWriter::EpcisDocumentWriter(std::ostream& out, EventContext context)
    : out_(out), context_(std::move(context)) {
  // A zero cap means the default, so a context built without setting it still splits events.
  if (context_.maxEpcsPerEvent == 0) context_.maxEpcsPerEvent = kDefaultMaxEpcsPerEvent;
  out_ << "{\n  \"@context\": [\"https://ref.gs1.org/standards/epcis/epcis-context.jsonld\"],\n"
          "  \"type\": \"EPCISDocument\",\n  \"schemaVersion\": \"2.0\",\n  \"creationDate\": "
       << quoted(context_.creationDate) << ",\n  \"epcisBody\": {\n    \"eventList\": [";
}

void EpcisDocumentWriter::add(const CommissionedItem& item) {
  // Grouping looks only at the open event. Lots A, A, B, A give three events, not two.
  if (open_ && (inEvent_ == context_.maxEpcsPerEvent || item.lot != lot_ ||
                item.expiry != expiry_)) {
    closeEvent();
  }
  if (!open_) openEvent(item);
  // The first EPC of an event gets no comma, and each later one is preceded by one.
  out_ << (inEvent_ == 0 ? "\n          " : ",\n          ") << quoted(item.epc);
  ++inEvent_;
}

void EpcisDocumentWriter::openEvent(const CommissionedItem& item) {
  // The expiry is checked only when an event opens. Later items joining it have the same expiry
  // text, so it needs no second check. The throw comes before any of this event is written.
  std::optional<std::string> expiry;
  if (!item.expiry.empty()) {
    expiry = expiryDate(item.expiry, currentYear());
    if (!expiry) throw std::invalid_argument("expiry '" + item.expiry + "' is no YYMMDD date");
  }
  out_ << (events_ == 0 ? "\n" : ",\n")
       << "      {\n        \"type\": \"ObjectEvent\",\n        \"eventTime\": "
       << quoted(context_.eventTime) << ",\n        \"eventTimeZoneOffset\": "
       << quoted(context_.timeZoneOffset)
       << ",\n        \"action\": \"ADD\",\n        \"bizStep\": \"commissioning\",\n"
          "        \"disposition\": \"active\",\n";
  if (!context_.readPoint.empty())
    out_ << "        \"readPoint\": {\"id\": " << quoted(context_.readPoint) << "},\n";
  if (!context_.bizLocation.empty())
    out_ << "        \"bizLocation\": {\"id\": " << quoted(context_.bizLocation) << "},\n";
  // The `ilmd` object appears only when there is a lot or an expiry. A comma separates the two
  // only when both are present.
  if (!item.lot.empty() || expiry) {
    out_ << "        \"ilmd\": {";
    if (!item.lot.empty()) out_ << "\"cbvmda:lotNumber\": " << quoted(item.lot);
    if (expiry) out_ << (item.lot.empty() ? "" : ", ") << "\"cbvmda:itemExpirationDate\": "
                     << quoted(*expiry);
    out_ << "},\n";
  }
  out_ << "        \"epcList\": [";
  // The raw YYMMDD text is kept, not the converted date, because `add` compares items' raw text.
  lot_ = item.lot;
  expiry_ = item.expiry;
  inEvent_ = 0;
  open_ = true;
  ++events_;
}

void EpcisDocumentWriter::closeEvent() {
  out_ << "\n        ]\n      }";
  open_ = false;
}

void EpcisDocumentWriter::finish() {
  if (open_) closeEvent();
  // With no events, `eventList` closes right after its opening bracket, giving an empty array.
  out_ << (events_ == 0 ? "]\n  }\n}\n" : "\n    ]\n  }\n}\n");
}

std::optional<std::string> expiryDate(std::string_view yymmdd, int currentYear) {
  if (yymmdd.size() != 6 || !allDigits(yymmdd)) return std::nullopt;
  const int yy = (yymmdd[0] - '0') * 10 + (yymmdd[1] - '0');
  const int month = (yymmdd[2] - '0') * 10 + (yymmdd[3] - '0');
  int day = (yymmdd[4] - '0') * 10 + (yymmdd[5] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  // With `currentYear` 2026: yy 75 gives a difference of 49, so 2075. Yy 77 gives 51, so 1977. Yy
  // 99 gives 73, so 1999. In 2090, yy 00 gives a difference of -90, so 2100.
  const int century = currentYear / 100 * 100;
  const int difference = yy - currentYear % 100;
  int year = century + yy;
  if (difference >= 51) year -= 100;
  if (difference <= -50) year += 100;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  // Day 00 means the month's last day. With `currentYear` 2026, "270200" becomes 2027-02-28, since
  // 2027 is not a leap year.
  if (day == 0) day = last;
  if (day > last) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return std::string(text);
}

std::optional<std::string> sglnProblem(std::string_view uri) {
  constexpr std::string_view kPrefix = "urn:epc:id:sgln:";
  if (!uri.starts_with(kPrefix))
    return "an SGLN is written urn:epc:id:sgln:CompanyPrefix.LocationReference.Extension";
  const std::string_view rest = uri.substr(kPrefix.size());
  const std::size_t first = rest.find('.');
  // The second dot is searched for only after a first one is found.
  const std::size_t second = first == std::string_view::npos ? first : rest.find('.', first + 1);
  if (second == std::string_view::npos)
    return "an SGLN has three parts: company prefix, location reference and extension";
  const std::string_view company = rest.substr(0, first);
  const std::string_view location = rest.substr(first + 1, second - first - 1);
  const std::string_view extension = rest.substr(second + 1);
  // The two numbers must total 12 digits, with a company prefix of at least 6. In
  // "urn:epc:id:sgln:0614141.12345.0", 7 + 5 = 12 passes. A 12-digit prefix with an empty location
  // also passes.
  if (!allDigits(company) || !allDigits(location) || company.size() < 6 ||
      company.size() + location.size() != 12) {
    return "an SGLN's company prefix (6 to 12 digits) and location reference hold 12 digits "
           "together";
  }
  // An empty extension fails; the "0" extension is how an SGLN says it has none.
  if (extension.empty() || extension.size() > 20)
    return "an SGLN's extension holds 1 to 20 characters (0 for none)";
  return std::nullopt;
}

}  // namespace kelm::epcis
