// Serialised GTIN written as a GS1 element string, a GS1 Digital Link or an EPC pure-identity URI.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

class Sgtin {
 public:
  // Normalises the GTIN first (its errors come first), then checks the serial as AI (21)
  // defines it (checkGs1Serial).
  Sgtin(std::string_view gtin, std::string serial);

  // For runs of serials of one GTIN that was normalised once with Gtin::normalize14; only the
  // 14-digit shape is checked again. ArgumentError when `gtin14` is not 14 digits.
  static Sgtin fromNormalized(std::string gtin14, std::string serial);

  const std::string& gtin() const { return gtin_; }
  const std::string& serial() const { return serial_; }

  // "(01)" + GTIN-14 + "(21)" + serial.
  std::string toElementString() const;
  // digitalLinkBase(domain) + "/01/" + GTIN-14 + "/21/" + the percent-encoded serial.
  std::string toDigitalLink(std::string_view domain) const;
  // "urn:epc:id:sgtin:" + company prefix + "." + item reference + "." + the serial escaped by
  // escapeEpcComponent.
  std::string toEpcTagUri(std::int64_t companyPrefixLength) const;

 private:
  struct Normalized {};
  Sgtin(Normalized, std::string gtin14, std::string serial);

  std::string gtin_;
  std::string serial_;
};

// A Digital Link path value: unreserved bytes (A–Z a–z 0–9 - . _) as they are, every other
// byte as %XX with uppercase hex digits.
std::string percentEncodePathValue(std::string_view text);

// A serial in an EPC pure-identity URI, as the EPC Tag Data Standard writes it: A–Z, a–z, 0–9
// and ! ' ( ) * + , - . : ; = _ as they are, every other byte (" % & / < > ? among them) as %XX.
std::string escapeEpcComponent(std::string_view text);

// The resolver address a Digital Link starts with: an http or https URL with a host name, an
// optional port and path, without trailing slashes. ArgumentError (parameter
// "digitalLinkDomain") says what is wrong otherwise: empty, no scheme, no host, a space, a query.
std::string digitalLinkBase(std::string_view domain);

}  // namespace kelm
