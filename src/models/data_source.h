// What a code encodes: free text, an SGTIN in one of three syntaxes, or a NATO Stock Number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/symbology.h"

namespace kelm {

class Sgtin;

// Either the payload to encode or the message saying why there is none.
struct Resolution {
  std::optional<std::string> payload;
  std::optional<std::string> error;
  // The payload is a GS1 element string in bracket form (see gs1_text.h).
  bool gs1 = false;

  static Resolution ok(std::string text) { return {std::move(text), std::nullopt}; }
  static Resolution gs1ElementString(std::string bracketed) {
    return {std::move(bracketed), std::nullopt, true};
  }
  static Resolution failure(std::string message) { return {std::nullopt, std::move(message)}; }
  bool isOk() const { return payload.has_value(); }
  // The payload as people read it: an element string with its AIs in parentheses.
  std::string shown() const;
  bool operator==(const Resolution&) const = default;
};

inline constexpr std::string_view kDefaultDigitalLinkDomain = "https://id.gs1.org";
inline constexpr std::string_view kDefaultRawText = "https://example.com";

struct DataSourceInput {
  DataSourceKind kind = DataSourceKind::sgtin;
  std::string rawText{kDefaultRawText};
  std::string gtin = "80614141123458";
  std::string serial = "6789";
  // Further GS1 data of the SGTIN; empty means absent. The lot is AI (10), the expiry AI (17) as
  // YYMMDD, and extraAis any further AIs as an element string, "(11)250101(15)270131".
  std::string lot;
  std::string expiry;
  std::string extraAis;
  SgtinFormat sgtinFormat = SgtinFormat::digitalLink;
  std::int64_t companyPrefixLength = 7;
  // The SGTIN-96 filter value (0 to 7) of the RFID encoding the readout states beside an EPC
  // pure-identity URI; 0 is "all others".
  std::int64_t epcFilter = 0;
  std::string digitalLinkDomain{kDefaultDigitalLinkDomain};
  std::string nsn = "9515-00-003-6945";

  // Fields to change; an absent one keeps its value.
  struct Changes {
    std::optional<DataSourceKind> kind;
    std::optional<std::string> rawText;
    std::optional<std::string> gtin;
    std::optional<std::string> serial;
    std::optional<std::string> lot;
    std::optional<std::string> expiry;
    std::optional<std::string> extraAis;
    std::optional<SgtinFormat> sgtinFormat;
    std::optional<std::int64_t> companyPrefixLength;
    std::optional<std::int64_t> epcFilter;
    std::optional<std::string> digitalLinkDomain;
    std::optional<std::string> nsn;
  };
  DataSourceInput copyWith(const Changes& changes) const;

  // The payload of the single code; validation failures become the message.
  Resolution resolve() const;

  // The payload for one generated serial: a GS1 element string in bracket form for that format.
  // Validation failures propagate as FormatError or ArgumentError.
  std::string encodeWith(const std::string& serial,
                         std::optional<SgtinFormat> format = std::nullopt) const;

  // encodeWith for a run of serials: what does not depend on the serial (the GTIN, lot, expiry
  // and further AIs) is validated once, here, throwing as encodeWith would; the encoder then
  // writes each serial's payload.
  using SerialEncoder = std::function<std::string(const std::string& serial)>;
  SerialEncoder serialEncoder(std::optional<SgtinFormat> format = std::nullopt) const;

  // The SGTIN source with an element-string payload in `format` (the data source's own when
  // none): the payload is a GS1 element string.
  bool isGs1ElementString(std::optional<SgtinFormat> format = std::nullopt) const {
    return kind == DataSourceKind::sgtin && format.value_or(sgtinFormat) == SgtinFormat::elementString;
  }
  // Further GS1 data is set (lot, expiry or further AIs).
  bool hasGs1Attributes() const { return !lot.empty() || !expiry.empty() || !extraAis.empty(); }
  // What the readout says about the data itself: an EPC pure-identity URI leaves the lot, expiry
  // and further AIs out.
  std::vector<std::string> notes(std::optional<SgtinFormat> format = std::nullopt) const;

  bool operator==(const DataSourceInput&) const = default;

 private:
  std::string sgtinPayload(const Sgtin& sgtin, SgtinFormat format) const;
};

}  // namespace kelm
