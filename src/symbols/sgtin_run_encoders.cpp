/*
 * Builds payload encoders for a serialized run from one design and many sets of row values. The
 * constructor normalizes the GTIN, parses the further AIs and checks each design element once
 * against the GS1 dictionary, storing each result in designChecked_. rowHead merges one row's
 * values into the design's, reuses those stored results and checks afresh only values the design
 * lacks. encoder then turns a head into a per-serial closure for the chosen format. Faults found
 * in the constructor are stored as exception pointers and thrown later by rowHead or encoder.
 */
#include "symbols/sgtin_run_encoders.h"

#include <utility>

#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1/digital_link.h"
#include "encoders/gs1/element_rules.h"
#include "encoders/gs1_serial.h"
#include "encoders/gtin.h"
#include "encoders/sgtin.h"
#include "models/errors.h"

namespace kelm {
namespace {

// Stands in for each serial while the data around it is checked: the serial's own rules are
// applied to every serial as it is encoded.
const Gs1Element kStandInSerial{"21", "1"};

}  // namespace

SgtinRunEncoders::SgtinRunEncoders(const DataSourceInput& design) : design_(design) {
  // A bad GTIN and bad further AIs both land in designFault_ and end construction early, so
  // designChecked_ stays empty and rowHead throws before looking at it.
  try {
    gtin14_ = Gtin::normalize14(design.gtin);
    try {
      designExtras_ = parseGs1Elements(design.extraAis);
    } catch (const FormatError& e) {
      // Rethrown with a prefix but the same source; the outer catch-all stores this new exception,
      // not the inner one.
      throw FormatError("Further AIs: " + std::string(e.what()), e.source());
    }
  } catch (...) {
    designFault_ = std::current_exception();
    return;
  }
  // A domain fault is stored apart, because only the Digital Link branch of encoder rethrows it;
  // the other formats still work.
  try {
    digitalLinkBase_ = digitalLinkBase(design.digitalLinkDomain);
  } catch (...) {
    baseFault_ = std::current_exception();  // only a Digital Link needs it
  }
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  // Records each element with its problem, or nullopt when the value passes, so knownProblem can
  // return either without running the check again.
  const auto check = [&](Gs1Element element) {
    std::optional<std::string> problem = gs1ValueProblem(element.ai, element.value, dictionary);
    designChecked_.emplace_back(std::move(element), std::move(problem));
  };
  check({"01", gtin14_});
  if (!design.expiry.empty()) check({"17", design.expiry});
  if (!design.lot.empty()) check({"10", design.lot});
  for (const Gs1Element& e : designExtras_) check(e);
  check(kStandInSerial);
}

// Linear search by whole-element equality. The pointer points into designChecked_ and stays valid
// while this object lives. It is null for any element the design did not check, such as a row's
// own lot.
const std::optional<std::string>* SgtinRunEncoders::knownProblem(const Gs1Element& element) const {
  for (const auto& [checked, problem] : designChecked_) {
    if (checked == element) return &problem;
  }
  return nullptr;
}

Gs1Elements SgtinRunEncoders::rowHead(const std::vector<std::string>& ais,
                                      const std::vector<std::string>& values) const {
  if (designFault_) std::rethrow_exception(designFault_);
  // The elements as sgtinElements lists them, so that the order and the first rule broken are
  // the ones a single code of the same data gives.
  std::string_view lot = design_.lot;
  std::string_view expiry = design_.expiry;
  Gs1Elements rowExtras;
  // Pairs entries up to the shorter list. When a row lists AI 10 twice, the last non-blank value
  // wins.
  for (std::size_t i = 0; i < ais.size() && i < values.size(); ++i) {
    if (values[i].empty()) continue;
    if (ais[i] == "10") {
      lot = values[i];
    } else if (ais[i] == "17") {
      expiry = values[i];
    } else {
      rowExtras.push_back({ais[i], values[i]});
    }
  }
  Gs1Elements elements{{"01", gtin14_}};
  if (!expiry.empty()) elements.push_back({"17", std::string(expiry)});
  if (!lot.empty()) elements.push_back({"10", std::string(lot)});
  elements.insert(elements.end(), designExtras_.begin(), designExtras_.end());
  elements.insert(elements.end(), rowExtras.begin(), rowExtras.end());
  elements.push_back(kStandInSerial);
  elements = gs1Ordered(std::move(elements));

  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  checkGs1Repeats(elements);
  for (const Gs1Element& e : elements) {
    // For a design lot "A1" and a row lot "B2", {"10","B2"} is not stored and is checked afresh,
    // while the GTIN's stored result is reused.
    const std::optional<std::string>* known = knownProblem(e);
    const std::optional<std::string> problem =
        known ? *known : gs1ValueProblem(e.ai, e.value, dictionary);
    if (problem) throw FormatError(*problem, e.value);
  }
  checkGs1Combination(elements, dictionary);
  // The serial is last in GS1's order: the rest is the head every serial follows.
  elements.pop_back();
  return elements;
}

DataSourceInput::SerialEncoder SgtinRunEncoders::encoder(Gs1Elements head,
                                                         std::optional<SgtinFormat> format) const {
  // EPC closures capture only the GTIN and prefix length, so a row's lot, expiry or further AIs do
  // not appear in that payload.
  const SgtinFormat chosen = format.value_or(design_.sgtinFormat);
  if (chosen == SgtinFormat::epcTagUri) {
    return [gtin14 = gtin14_, prefix = design_.companyPrefixLength](const std::string& serial) {
      return Sgtin::fromNormalized(gtin14, serial).toEpcTagUri(prefix);
    };
  }
  if (chosen == SgtinFormat::elementString) {
    // The element-string prefix is built once per encoder, so each serial costs only its own check
    // and one concatenation.
    return [text = gs1Bracketed(head) + "[21]"](const std::string& serial) {
      checkGs1Serial(serial);
      return text + serial;
    };
  }
  // Thrown only when a Digital Link is actually asked for.
  if (baseFault_) std::rethrow_exception(baseFault_);
  return [head = std::move(head), base = digitalLinkBase_](
             const std::string& serial) {
    checkGs1Serial(serial);
    // Copies the head on each call, so the captured head is never changed between serials.
    Gs1Elements elements = head;
    elements.push_back({"21", serial});
    return gs1DigitalLink(base, elements);
  };
}

}  // namespace kelm
