// Resolving a data source runs the identifier encoders and GS1's syntax rules, so it lives above
// the encoders: models stay below both.
#include "encoders/gs1/digital_link.h"
#include "encoders/gs1/sgtin_elements.h"
#include "encoders/gs1_serial.h"
#include "encoders/gtin.h"
#include "encoders/nsn.h"
#include "encoders/sgtin.h"
#include "models/data_source.h"
#include "models/errors.h"
#include "symbols/sgtin_run_encoders.h"

namespace kelm {
namespace {

SgtinAttributes attributesOf(const DataSourceInput& input) {
  return {.lot = input.lot, .expiry = input.expiry, .extraAis = input.extraAis};
}

// The elements of `sgtin` with the source's further GS1 data, every rule of GS1's syntax
// dictionary checked.
Gs1Elements checkedElements(const DataSourceInput& input, const Sgtin& sgtin) {
  return sgtinElements(sgtin.gtin(), sgtin.serial(), attributesOf(input));
}

}  // namespace

std::string DataSourceInput::sgtinPayload(const Sgtin& sgtin, SgtinFormat format) const {
  switch (format) {
    case SgtinFormat::elementString:
      return gs1Bracketed(checkedElements(*this, sgtin));
    case SgtinFormat::digitalLink:
      return gs1DigitalLink(digitalLinkBase(digitalLinkDomain),
                            checkedElements(*this, sgtin));
    case SgtinFormat::epcTagUri:
      // The URI holds the GTIN and serial alone, but the data the user gave must still be GS1's.
      checkedElements(*this, sgtin);
      return sgtin.toEpcTagUri(companyPrefixLength);
  }
  return gs1Bracketed(checkedElements(*this, sgtin));
}

Resolution DataSourceInput::resolve() const {
  try {
    switch (kind) {
      case DataSourceKind::rawText:
        if (rawText.empty()) return Resolution::failure("Enter some text to encode");
        return Resolution::ok(rawText);
      case DataSourceKind::sgtin: {
        std::string payload = sgtinPayload(Sgtin(gtin, serial), sgtinFormat);
        if (sgtinFormat == SgtinFormat::elementString) {
          return Resolution::gs1ElementString(std::move(payload));
        }
        return Resolution::ok(std::move(payload));
      }
      case DataSourceKind::nsn:
        return Resolution::ok(Nsn(nsn).digits());
    }
  } catch (const FormatError& e) {
    return Resolution::failure(e.what());
  } catch (const ArgumentError& e) {
    return Resolution::failure(e.what());
  }
  return Resolution::failure("Unknown data source");
}

std::string DataSourceInput::encodeWith(const std::string& serialText,
                                        std::optional<SgtinFormat> format) const {
  switch (kind) {
    case DataSourceKind::nsn:
      return serialText;
    case DataSourceKind::rawText:
      return rawText + serialText;
    case DataSourceKind::sgtin:
      return sgtinPayload(Sgtin(gtin, serialText), format.value_or(sgtinFormat));
  }
  return serialText;
}

DataSourceInput::SerialEncoder DataSourceInput::serialEncoder(
    std::optional<SgtinFormat> format) const {
  if (kind != DataSourceKind::sgtin) {
    return [input = *this](const std::string& serialText) { return input.encodeWith(serialText); };
  }
  // Everything but the serial is checked once, with a stand-in serial; each serial then passes
  // the serial's own rules, the only part of the element string that changes.
  const SgtinRunEncoders encoders(*this);
  return encoders.encoder(encoders.rowHead({}, {}), format);
}

}  // namespace kelm
