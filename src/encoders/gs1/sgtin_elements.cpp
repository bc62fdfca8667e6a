/*
 * Assembles the element list of a serialised trade item: (01), then (17) and (10) when given, any
 * further AIs parsed from an element string, and (21). gs1Ordered then reorders the list and
 * checkGs1Elements checks it as a whole.
 */
#include "encoders/gs1/sgtin_elements.h"

#include "encoders/gs1/element_rules.h"
#include "models/errors.h"

namespace kelm {

Gs1Elements sgtinElements(const std::string& gtin14, const std::string& serial,
                          const SgtinAttributes& attributes) {
  Gs1Elements elements{{"01", gtin14}};
  if (!attributes.expiry.empty()) elements.push_back({"17", std::string(attributes.expiry)});
  if (!attributes.lot.empty()) elements.push_back({"10", std::string(attributes.lot)});
  Gs1Elements extra;
  try {
    extra = parseGs1Elements(attributes.extraAis);
  } catch (const FormatError& e) {
    // The prefix tells the user that the fault lies in the further AIs; the source text of the
    // original error is kept.
    throw FormatError("Further AIs: " + std::string(e.what()), e.source());
  }
  elements.insert(elements.end(), extra.begin(), extra.end());
  elements.push_back({"21", serial});
  elements = gs1Ordered(std::move(elements));
  checkGs1Elements(elements);
  return elements;
}

}  // namespace kelm
