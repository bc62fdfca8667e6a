#include "encoders/sgtin.h"

#include "encoders/gtin.h"
#include "models/errors.h"

namespace kelm {

Sgtin::Sgtin(std::string_view gtin, std::string serial)
    : Sgtin(Normalized{}, Gtin::normalize14(gtin), std::move(serial)) {}

Sgtin::Sgtin(Normalized, std::string gtin14, std::string serial)
    : gtin_(std::move(gtin14)), serial_(std::move(serial)) {
  if (serial_.empty()) throw FormatError("SGTIN serial must not be empty", serial_);
}

Sgtin Sgtin::fromNormalized(std::string gtin14, std::string serial) {
  if (gtin14.size() != 14 || !Gtin::isAllDigits(gtin14)) {
    throw ArgumentError("GTIN must already be normalised to 14 digits", "gtin14");
  }
  return Sgtin(Normalized{}, std::move(gtin14), std::move(serial));
}

std::string Sgtin::toElementString() const {
  return "(01)" + gtin_ + "(21)" + serial_;
}

std::string Sgtin::toDigitalLink(std::string_view domain) const {
  if (!domain.empty() && domain.back() == '/') domain.remove_suffix(1);
  return std::string(domain) + "/01/" + gtin_ + "/21/" + percentEncodePathValue(serial_);
}

std::string Sgtin::toEpcTagUri(std::int64_t companyPrefixLength) const {
  if (companyPrefixLength < 6 || companyPrefixLength > 12) {
    throw ArgumentError("GS1 Company Prefix length must be between 6 and 12", "companyPrefixLength",
                        companyPrefixLength);
  }
  const auto length = static_cast<std::size_t>(companyPrefixLength);
  const std::string companyPrefix = gtin_.substr(1, length);
  const std::string itemReference = gtin_.substr(0, 1) + gtin_.substr(1 + length, 12 - length);
  return "urn:epc:id:sgtin:" + companyPrefix + "." + itemReference + "." + serial_;
}

std::string percentEncodePathValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace kelm
