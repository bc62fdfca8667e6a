/*
 * Small members of the data source: applying partial changes, showing a resolved payload, and the
 * readout's note about EPC URIs.
 */
#include "models/data_source.h"

#include "models/gs1_text.h"

namespace kelm {

DataSourceInput DataSourceInput::copyWith(const Changes& c) const {
  // Only the fields set in the changes are overwritten; a set empty string still replaces the
  // value.
  DataSourceInput next = *this;
  if (c.kind) next.kind = *c.kind;
  if (c.rawText) next.rawText = *c.rawText;
  if (c.gtin) next.gtin = *c.gtin;
  if (c.serial) next.serial = *c.serial;
  if (c.lot) next.lot = *c.lot;
  if (c.expiry) next.expiry = *c.expiry;
  if (c.extraAis) next.extraAis = *c.extraAis;
  if (c.sgtinFormat) next.sgtinFormat = *c.sgtinFormat;
  if (c.companyPrefixLength) next.companyPrefixLength = *c.companyPrefixLength;
  if (c.epcFilter) next.epcFilter = *c.epcFilter;
  if (c.digitalLinkDomain) next.digitalLinkDomain = *c.digitalLinkDomain;
  if (c.nsn) next.nsn = *c.nsn;
  return next;
}

std::string Resolution::shown() const {
  // A failed resolution shows as the empty string.
  if (!payload) return {};
  return gs1 ? gs1Shown(*payload) : *payload;
}

std::vector<std::string> DataSourceInput::notes(std::optional<SgtinFormat> format) const {
  // The note applies only to an SGTIN in EPC tag URI form, where a given format overrides the
  // source's own, and only when lot, expiry or further AIs are set.
  if (kind != DataSourceKind::sgtin || format.value_or(sgtinFormat) != SgtinFormat::epcTagUri ||
      !hasGs1Attributes()) {
    return {};
  }
  return {"The EPC pure-identity URI carries the GTIN and serial alone: the lot, expiry and further AIs are "
          "not in the code."};
}

}  // namespace kelm
