/*
 * Packs a GTIN-14, a numeric serial, a company prefix length and a filter into the 96 bits of an
 * SGTIN-96 and its tag URI, or returns the reason for the first input it cannot take. sgtin96
 * checks the filter, the prefix length, the GTIN length and then the serial. It picks the
 * partition row, splits the GTIN and writes every field through Bits. sgtin96Notes turns the
 * result into one readout line.
 */
#include "encoders/sgtin96.h"

#include <array>

#include "encoders/gtin.h"
#include "models/errors.h"
#include "models/message_text.h"

namespace kelm {
namespace {

// Each row splits 44 bits between company prefix and item reference (40+4 through 20+24). With the
// 8-bit header, the 3-bit filter, the 3-bit partition and the 38-bit serial, every row fills
// exactly 96 bits.
struct Partition {
  int prefixDigits;
  int prefixBits;
  int itemBits;
};
// The partition values 0–6 of the EPC Tag Data Standard's SGTIN table.
constexpr std::array<Partition, 7> kPartitions{{{12, 40, 4},
                                                {11, 37, 7},
                                                {10, 34, 10},
                                                {9, 30, 14},
                                                {8, 27, 17},
                                                {7, 24, 20},
                                                {6, 20, 24}}};
constexpr std::uint64_t kSerialLimit = std::uint64_t{1} << 38;

// 96 bits, filled from the most significant end.
class Bits {
 public:
  // Writes the low `width` bits of value, highest first, at the running position at_. bytes_
  // starts zeroed, so only set bits need touching.
  void put(std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      const bool set = ((value >> i) & 1u) != 0;
      if (set) bytes_[static_cast<std::size_t>(at_ / 8)] |= static_cast<std::uint8_t>(0x80u >> (at_ % 8));
      ++at_;
    }
  }
  std::string hex() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes_) {
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
    return text;
  }

 private:
  std::array<std::uint8_t, 12> bytes_{};
  int at_ = 0;
};

// Assumes every character is '0'–'9'. Callers keep inputs to at most 12 digits, which stay below
// 10^12 and fit in 64 bits.
std::uint64_t digitsValue(std::string_view digits) {
  std::uint64_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

}  // namespace

std::variant<Sgtin96, std::string> sgtin96(std::string_view gtin14, std::string_view serial,
                                           std::int64_t companyPrefixLength, std::int64_t filter) {
  if (filter < 0 || filter > 7) {
    return "the filter value is " + std::to_string(filter) + "; it is 0 to 7";
  }
  if (companyPrefixLength < 6 || companyPrefixLength > 12) {
    return "a company prefix of " + std::to_string(companyPrefixLength) +
           " digits has no partition; it is 6 to 12 digits";
  }
  if (gtin14.size() != 14) return std::string("the GTIN is not 14 digits");
  if (serial.empty() || serial.find_first_not_of("0123456789") != std::string_view::npos) {
    return "the serial " + quotedExcerpt(serial) +
           " is not a number (SGTIN-96 holds serials of digits only)";
  }
  if (serial.size() > 1 && serial.front() == '0') {
    return "the serial " + quotedExcerpt(serial) +
           " has a leading zero (SGTIN-96 holds serials without leading zeros)";
  }
  // The length test runs first, so digitsValue never sees more than 12 digits. 2^38 itself has 12
  // digits, so both tests are needed.
  if (serial.size() > 12 || digitsValue(serial) >= kSerialLimit) {
    return "the serial " + quotedExcerpt(serial) +
           " is too large (SGTIN-96 holds serials below 274877906944, 2^38)";
  }
  const auto length = static_cast<std::size_t>(companyPrefixLength);
  // The index is 12 − length. A 12-digit prefix is partition 0; a 7-digit one is partition 5, with
  // 24 prefix bits and 20 item bits, as in "0614141.812345".
  const Partition& p = kPartitions[static_cast<std::size_t>(12 - companyPrefixLength)];
  const std::string_view prefix = gtin14.substr(1, length);
  // The indicator digit leads the item reference; the check digit is left out.
  const std::string item = std::string(1, gtin14[0]) + std::string(gtin14.substr(1 + length, 12 - length));
  Bits bits;
  bits.put(0x30, 8);  // the SGTIN-96 header
  bits.put(static_cast<std::uint64_t>(filter), 3);
  bits.put(static_cast<std::uint64_t>(12 - companyPrefixLength), 3);
  bits.put(digitsValue(prefix), p.prefixBits);
  bits.put(digitsValue(item), p.itemBits);
  bits.put(digitsValue(serial), 38);
  return Sgtin96{"urn:epc:tag:sgtin-96:" + std::to_string(filter) + "." + std::string(prefix) +
                     "." + item + "." + std::string(serial),
                 bits.hex()};
}

std::vector<std::string> sgtin96Notes(const DataSourceInput& data) {
  if (data.kind != DataSourceKind::sgtin || data.sgtinFormat != SgtinFormat::epcTagUri) return {};
  std::string gtin14;
  try {
    // A GTIN that fails to normalise gives no note at all, while any reason sgtin96 returns
    // becomes a note.
    gtin14 = Gtin::normalize14(data.gtin);
  } catch (const std::exception&) {
    return {};
  }
  const auto encoded = sgtin96(gtin14, data.serial, data.companyPrefixLength, data.epcFilter);
  if (const auto* why = std::get_if<std::string>(&encoded)) {
    return {"RFID: no SGTIN-96 tag encoding: " + *why +
            "; the pure-identity URI holds the serial as it is."};
  }
  const Sgtin96& tag = std::get<Sgtin96>(encoded);
  return {"RFID: SGTIN-96 tag URI " + tag.tagUri + ", EPC " + tag.hex + " (filter value " +
          std::to_string(data.epcFilter) + ", data.epcFilter)."};
}

}  // namespace kelm
