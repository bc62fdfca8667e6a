/*
 * Writes a serialised GTIN as a GS1 element string, a Digital Link or an EPC URI. Both public
 * constructors end in the private Normalized one, which stores the 14-digit GTIN and checks the
 * serial, and the writers only read gtin_ and serial_. Digital Links pass the domain through
 * digitalLinkBase and escape the serial with the narrow unreserved set. EPC URIs use the wider set
 * of escapeEpcComponent, and both escapers go through percentEncode.
 */
#include "encoders/sgtin.h"

#include <algorithm>

#include "encoders/gs1_serial.h"
#include "encoders/gtin.h"
#include "encoders/text_scan.h"
#include "models/errors.h"
#include "models/message_text.h"

namespace kelm {
namespace {

constexpr std::string_view kDefaultDomainExample = "https://id.gs1.org";

// Every byte that `kept` refuses as %XX, uppercase hex digits.
template <class Kept>
std::string percentEncode(std::string_view text, Kept kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (kept(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

// Lowers A–Z only, so "HTTPS" and "Https" both match "https" while every other byte stays as it
// is.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

Sgtin::Sgtin(std::string_view gtin, std::string serial)
    : Sgtin(Normalized{}, Gtin::normalize14(gtin), std::move(serial)) {}

Sgtin::Sgtin(Normalized, std::string gtin14, std::string serial)
    : gtin_(std::move(gtin14)), serial_(std::move(serial)) {
  checkGs1Serial(serial_);
}

Sgtin Sgtin::fromNormalized(std::string gtin14, std::string serial) {
  // This shape check is all that stands between the caller's string and gtin_. The substr
  // arithmetic in toEpcTagUri relies on exactly 14 characters.
  if (gtin14.size() != 14 || !Gtin::isAllDigits(gtin14)) {
    throw ArgumentError("GTIN must already be normalised to 14 digits", "gtin14");
  }
  return Sgtin(Normalized{}, std::move(gtin14), std::move(serial));
}

std::string Sgtin::toElementString() const {
  return "(01)" + gtin_ + "(21)" + serial_;
}

std::string Sgtin::toDigitalLink(std::string_view domain) const {
  return digitalLinkBase(domain) + "/01/" + gtin_ + "/21/" + percentEncodePathValue(serial_);
}

std::string Sgtin::toEpcTagUri(std::int64_t companyPrefixLength) const {
  if (companyPrefixLength < 6 || companyPrefixLength > 12) {
    throw ArgumentError("GS1 Company Prefix length must be between 6 and 12", "companyPrefixLength",
                        companyPrefixLength);
  }
  // Example with GTIN "10614141007346" and length 7: companyPrefix is substr(1,7) = "0614141",
  // itemReference is "1" + substr(8,5) = "100734", and the check digit "6" is left out. The range
  // 6–12 keeps both substr calls inside the 14 digits.
  const auto length = static_cast<std::size_t>(companyPrefixLength);
  const std::string companyPrefix = gtin_.substr(1, length);
  const std::string itemReference = gtin_.substr(0, 1) + gtin_.substr(1 + length, 12 - length);
  return "urn:epc:id:sgtin:" + companyPrefix + "." + itemReference + "." +
         escapeEpcComponent(serial_);
}

std::string escapeEpcComponent(std::string_view text) {
  // The characters a URI component keeps as they are; set 82's others (" % & / < > ?) and any
  // other byte are escaped.
  constexpr std::string_view kKept = "!'()*+,-.:;=_";
  return percentEncode(text, [&](unsigned char c) {
    return isAsciiAlnum(static_cast<char>(c)) ||
           kKept.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// The checks run in order: empty, scheme, host, the characters after the host, then empty path
// segments. The first failure throws through `fail`, whose string return type only lets it stand
// in a return statement. The scheme is compared without case but returned as given.
std::string digitalLinkBase(std::string_view domain) {
  const std::string shown = quotedExcerpt(domain);
  const auto fail = [&](const std::string& why) -> std::string {
    throw ArgumentError("Digital Link domain " + why, "digitalLinkDomain");
  };
  if (domain.empty()) {
    return fail("must not be empty: enter the resolver's address, such as " +
                std::string(kDefaultDomainExample));
  }
  const std::size_t schemeEnd = domain.find("://");
  const std::string scheme(domain.substr(0, schemeEnd));
  const bool web = schemeEnd != std::string_view::npos &&
                   (asciiLower(scheme) == "https" || asciiLower(scheme) == "http");
  if (!web) return fail("must start with https:// or http:// (got " + shown + ")");
  // Trailing slashes would leave an empty path segment before "01".
  while (domain.ends_with('/'))
    domain.remove_suffix(1);
  const std::string_view rest = domain.substr(std::min(domain.size(), schemeEnd + 3));
  const std::string_view host = rest.substr(0, rest.find_first_of("/:"));
  const auto hostCharacter = [](char c) { return isAsciiAlnum(c) || c == '-' || c == '.'; };
  if (host.empty()) return fail("must name a host after " + scheme + ":// (got " + shown + ")");
  const auto badHost = std::find_if_not(host.begin(), host.end(), hostCharacter);
  if (badHost != host.end()) {
    return fail(
        "cannot hold " +
        quotedFirstCharacter(host.substr(static_cast<std::size_t>(badHost - host.begin()))) +
        " in its host name (got " + shown + ")");
  }
  // After the host: an optional port and path, with the characters a URI path keeps; a query or
  // fragment would swallow the link's own path.
  constexpr std::string_view kPathSymbols = "-._~!$&'()*+,;=:@/%";
  const std::string_view tail = rest.substr(host.size());
  const auto badTail = std::find_if_not(tail.begin(), tail.end(), [&](char c) {
    return hostCharacter(c) || c == '_' || kPathSymbols.find(c) != std::string_view::npos;
  });
  if (badTail != tail.end()) {
    return fail(
        "cannot hold " +
        quotedFirstCharacter(tail.substr(static_cast<std::size_t>(badTail - tail.begin()))) +
        " (got " + shown + ")");
  }
  if (tail.find("//") != std::string_view::npos) {
    return fail("cannot hold an empty path segment \"//\" (got " + shown + ")");
  }
  return std::string(domain);
}

// Only A–Z, a–z, 0–9, '-', '.' and '_' are kept, so '~' is escaped too: "A~1" becomes "A%7E1".
std::string percentEncodePathValue(std::string_view text) {
  return percentEncode(text, [](unsigned char c) {
    return isAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_';
  });
}

}  // namespace kelm
