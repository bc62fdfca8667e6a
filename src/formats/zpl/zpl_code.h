// The pieces of ZPL II text every label is made of: graphic fields in the compressed Z64 form and
// field data escaped with ^FH where ZPL would misread it. Pure functions, no Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/zpl/mono_bitmap.h"

namespace kelm::zpl {

// CRC-16/XMODEM (polynomial 0x1021, initial value 0, no reflection, no final XOR; "123456789"
// gives 0x31C3): the check ZPL puts after Z64 data, taken over the Base64 text.
std::uint16_t crc16(std::string_view text);

// MIME Base64 with padding, on one line.
std::string base64(std::span<const std::uint8_t> bytes);
// Base64 text back to bytes; throws ZplError for a character outside the alphabet.
std::vector<std::uint8_t> fromBase64(std::string_view text);

// zlib's compressor, kept for one thread's many graphic fields: set up once and reset for each,
// instead of allocating and clearing its tables every time.
class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  Deflater(Deflater&&) noexcept;
  Deflater& operator=(Deflater&&) noexcept;

  // The zlib stream of `bytes`; throws ZplError when zlib fails.
  std::vector<std::uint8_t> deflate(std::span<const std::uint8_t> bytes);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

// ":Z64:" + Base64 of the zlib stream of `bytes` + ":" + the CRC in four upper-case hex digits.
std::string z64(std::span<const std::uint8_t> bytes);
std::string z64(std::span<const std::uint8_t> bytes, Deflater& deflater);
// The bytes of a ":Z64:…:CRC" text; throws ZplError for a malformed text, a CRC that does not
// match or data that does not inflate.
std::vector<std::uint8_t> fromZ64(std::string_view text);

// "^GFA,n,n,r,:Z64:…:CRC^FS" drawing `bitmap` at the current field origin: n bytes in rows of r.
std::string graphicField(const MonoBitmap& bitmap);
std::string graphicField(const MonoBitmap& bitmap, Deflater& deflater);

// The hexadecimal indicator Kelm's ^FH commands name.
inline constexpr char kHexIndicator = '\\';

// Whether a byte of field data must be written as a hex escape: the format and control prefixes
// ^ and ~, the indicator itself, control characters and every byte above 0x7E.
bool needsEscape(unsigned char byte);
// "^FD" + data + "^FS", or "^FH\^FD" + data with every byte needsEscape names written as "\XX" +
// "^FS" when there is any.
std::string fieldData(std::string_view data);

}  // namespace kelm::zpl
