#include "models/data_source.h"

namespace kelm {

DataSourceInput DataSourceInput::copyWith(const Changes& c) const {
  DataSourceInput next = *this;
  if (c.kind) next.kind = *c.kind;
  if (c.rawText) next.rawText = *c.rawText;
  if (c.gtin) next.gtin = *c.gtin;
  if (c.serial) next.serial = *c.serial;
  if (c.sgtinFormat) next.sgtinFormat = *c.sgtinFormat;
  if (c.companyPrefixLength) next.companyPrefixLength = *c.companyPrefixLength;
  if (c.digitalLinkDomain) next.digitalLinkDomain = *c.digitalLinkDomain;
  if (c.nsn) next.nsn = *c.nsn;
  return next;
}

}  // namespace kelm
