// EPCIS 2.0 commissioning events as a JSON-LD document: one ObjectEvent (action ADD, bizStep
// commissioning, disposition active) for each lot's EPCs, split into events of at most
// `maxEpcsPerEvent`, written to the stream as the items arrive.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kelm::epcis {

inline constexpr std::size_t kDefaultMaxEpcsPerEvent = 10'000;

struct EventContext {
  std::string eventTime;        // local time with its offset: 2026-03-01T09:30:00.000+01:00
  std::string timeZoneOffset;   // +01:00
  std::string creationDate;     // when the document was written, in UTC
  std::string readPoint;        // SGLN URIs; empty leaves them out
  std::string bizLocation;
  std::size_t maxEpcsPerEvent = kDefaultMaxEpcsPerEvent;
};

// One commissioned item: its EPC (a pure-identity URI or a Digital Link URI) and the lot and expiry
// (GS1's YYMMDD) its instance/lot master data carries; empty where there are none.
struct CommissionedItem {
  std::string epc;
  std::string lot;
  std::string expiry;
};

class EpcisDocumentWriter {
 public:
  // Writes the document's head at once.
  EpcisDocumentWriter(std::ostream& out, EventContext context);
  // Adds an item to the current event, first closing it when it is full or when the item's lot or
  // expiry differs from the event's. Throws std::invalid_argument for an expiry that is no date.
  void add(const CommissionedItem& item);
  // Closes the last event and the document.
  void finish();
  std::size_t events() const { return events_; }

 private:
  void openEvent(const CommissionedItem& item);
  void closeEvent();

  std::ostream& out_;
  EventContext context_;
  std::size_t events_ = 0;
  std::size_t inEvent_ = 0;
  std::string lot_;
  std::string expiry_;
  bool open_ = false;
};

// GS1's YYMMDD as an xsd:date ("2027-12-31"): the century is the one that puts the year within 49
// years before and 50 after `currentYear`, and day 00 is the month's last day. None when the text
// is no such date.
std::optional<std::string> expiryDate(std::string_view yymmdd, int currentYear);

// Why `uri` is not an SGLN pure-identity URI (urn:epc:id:sgln:CompanyPrefix.LocationReference.
// Extension, the two numbers 12 digits together), or none when it is one.
std::optional<std::string> sglnProblem(std::string_view uri);

}  // namespace kelm::epcis
