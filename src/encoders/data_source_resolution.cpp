// Resolving a data source runs the identifier encoders, so it lives with them: models stay
// below encoders.
#include "encoders/gtin.h"
#include "encoders/nsn.h"
#include "encoders/sgtin.h"
#include "models/data_source.h"
#include "models/errors.h"

namespace kelm {

// Turns a parsed Sgtin into the chosen text form: Digital Link uses digitalLinkDomain, the EPC tag
// URI uses companyPrefixLength, and the element string uses neither.
std::string DataSourceInput::sgtinPayload(const Sgtin& sgtin, SgtinFormat format) const {
  switch (format) {
    case SgtinFormat::elementString:
      return sgtin.toElementString();
    case SgtinFormat::digitalLink:
      return sgtin.toDigitalLink(digitalLinkDomain);
    case SgtinFormat::epcTagUri:
      return sgtin.toEpcTagUri(companyPrefixLength);
  }
  // Reached only for a format value outside the three enumerators, and falls back to the element
  // string.
  return sgtin.toElementString();
}

// FormatError or ArgumentError thrown while parsing the Sgtin or Nsn becomes a failure carrying
// its message, so a bad field is reported instead of thrown; other exceptions pass through.
Resolution DataSourceInput::resolve() const {
  try {
    switch (kind) {
      case DataSourceKind::rawText:
        if (rawText.empty()) return Resolution::failure("Enter some text to encode");
        return Resolution::ok(rawText);
      case DataSourceKind::sgtin:
        return Resolution::ok(sgtinPayload(Sgtin(gtin, serial), sgtinFormat));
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

// The payload for one serial of a run: NSN gives the serial alone, raw text appends it (rawText
// "LOT-" and serial "7" give "LOT-7"), and SGTIN builds it with `format`, or with sgtinFormat when
// that is empty.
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

// Captures a copy of this input, so the encoder no longer needs the object; for SGTIN, the
// 14-digit GTIN and the format are fixed once, and each call combines them with its serial.
DataSourceInput::SerialEncoder DataSourceInput::serialEncoder(
    std::optional<SgtinFormat> format) const {
  if (kind != DataSourceKind::sgtin) {
    return [input = *this](const std::string& serialText) { return input.encodeWith(serialText); };
  }
  return [input = *this, gtin14 = Gtin::normalize14(gtin),
          chosen = format.value_or(sgtinFormat)](const std::string& serialText) {
    return input.sgtinPayload(Sgtin::fromNormalized(gtin14, serialText), chosen);
  };
}

}  // namespace kelm
