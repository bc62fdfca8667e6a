/*
 * Builds the text pieces of ZPL: a CRC, Base64, zlib deflating through a reusable Deflater, Z64
 * wrapping and unwrapping, ^GFA graphic fields and ^FH-escaped field data. A graphic field's bytes
 * pass through Deflater::deflate, then base64, then crc16 over the Base64 text, and end as
 * ":Z64:…:CRC" inside ^GFA. fromZ64 runs the other way, checking the CRC before it decodes and
 * inflates. Every call on one Deflater resets and reuses the same z_stream, so its tables are
 * allocated once.
 */
#include "formats/zpl/zpl_code.h"

#include <new>

#include <zlib.h>

#include <array>
#include <cstdio>

#include "formats/zpl/zpl_error.h"

namespace kelm::zpl {
namespace {

// fromBase64 uses a character's position here as its six-bit value.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kZ64Prefix = ":Z64:";

// Each entry is byte i placed in the high byte and shifted eight times through polynomial 0x1021,
// computed at compile time. For i = 1: 0x0100 reaches 0x8000 after seven shifts, and the eighth
// gives 0x1021.
constexpr std::array<std::uint16_t, 256> crcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    auto crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    table[i] = crc;
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = crcTable();

// The result is four zero-padded upper-case digits, such as 0x000A giving "000A". The fifth char
// holds the terminator.
std::string hex4(std::uint16_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::uint16_t crc16(std::string_view text) {
  std::uint16_t crc = 0;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // The CRC's high byte XOR the input byte picks the entry. The cast drops the bits that crc <<
    // 8 pushes past 16.
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ byte) & 0xFF]);
  }
  return crc;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Each started group of three bytes takes four characters: 4 bytes make 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += kAlphabet[(v >> 6) & 63];
    text += kAlphabet[v & 63];
  }
  // One leftover byte gives two characters and "==", two give three and "=". The byte 0xFF gives
  // "/w==".
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    text += kAlphabet[v >> 18];
    text += kAlphabet[(v >> 12) & 63];
    text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::vector<std::uint8_t> fromBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  // Six bits come in per character, and a byte leaves once eight are pending. At most 13 bits are
  // ever pending, so older bits shifting out of the 32-bit buffer do no harm. Bits left over at
  // the first "=" are dropped, so "/w==" gives just 0xFF.
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    if (c == '\n' || c == '\r') continue;  // ZPL ignores line breaks in Base64
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos)
      throw ZplError(std::string("Base64 data holds the character '") + c + "'");
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return bytes;
}

// The z_stream lives in this struct so that the header needs no zlib include.
struct Deflater::Stream {
  z_stream z{};
};

// Bitmaps of labels are long white runs. Measured on a combined label (108 KB of dots): level 3
// deflates it to 2.3 KB in about 150 µs, the default level to 1.8 KB in 550 µs, and zlib's
// run-length strategy to 13 KB; a run of thousands of labels is bound by this call.
constexpr int kLevel = 3;

// The z_stream starts zeroed, so its allocator fields are null and zlib uses its default
// allocation.
Deflater::Deflater() : stream_(std::make_unique<Stream>()) {
  const int started = deflateInit(&stream_->z, kLevel);
  if (started == Z_MEM_ERROR) throw std::bad_alloc();  // said as memory, not as zlib's fault
  if (started != Z_OK) throw ZplError("zlib could not start deflating");
}

// A moved-from Deflater holds no stream and ends nothing.
Deflater::~Deflater() {
  if (stream_) deflateEnd(&stream_->z);
}

Deflater::Deflater(Deflater&&) noexcept = default;
// The stream already owned is ended before it is replaced, which frees zlib's state.
Deflater& Deflater::operator=(Deflater&& other) noexcept {
  if (this != &other) {
    if (stream_) deflateEnd(&stream_->z);
    stream_ = std::move(other.stream_);
  }
  return *this;
}

// deflateReset keeps the tables but restarts total_out for this call. An output buffer of
// deflateBound bytes lets a single Z_FINISH call finish the stream, which must end in
// Z_STREAM_END.
std::vector<std::uint8_t> Deflater::deflate(std::span<const std::uint8_t> bytes) {
  z_stream& z = stream_->z;
  if (deflateReset(&z) != Z_OK) throw ZplError("zlib could not restart deflating");
  std::vector<std::uint8_t> deflated(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = deflated.data();
  z.avail_out = static_cast<uInt>(deflated.size());
  if (::deflate(&z, Z_FINISH) != Z_STREAM_END) throw ZplError("zlib could not compress the graphic field");
  deflated.resize(z.total_out);
  return deflated;
}

// The CRC covers the Base64 text, not the raw bytes.
std::string z64(std::span<const std::uint8_t> bytes, Deflater& deflater) {
  const std::string encoded = base64(deflater.deflate(bytes));
  return std::string(kZ64Prefix) + encoded + ":" + hex4(crc16(encoded));
}

std::string z64(std::span<const std::uint8_t> bytes) {
  Deflater deflater;
  return z64(bytes, deflater);
}

// The last colon splits off the CRC, since Base64 holds no colon. The CRC digits are compared as
// upper-case hex text, so lower-case digits fail. The data then inflates in 64 KiB chunks until
// Z_STREAM_END. Any other status ends the loop, and Z_BUF_ERROR with no input left means the
// stream was cut short. inflateEnd runs before the throw.
std::vector<std::uint8_t> fromZ64(std::string_view text) {
  if (!text.starts_with(kZ64Prefix)) throw ZplError("the data does not start with :Z64:");
  text.remove_prefix(kZ64Prefix.size());
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || text.size() - colon - 1 != 4)
    throw ZplError("the Z64 data has no four-digit CRC");
  const std::string_view encoded = text.substr(0, colon);
  if (hex4(crc16(encoded)) != text.substr(colon + 1))
    throw ZplError("the Z64 CRC does not match its data");
  const std::vector<std::uint8_t> deflated = fromBase64(encoded);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw ZplError("zlib could not start inflating");
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk{};
  stream.next_in = const_cast<Bytef*>(deflated.data());
  stream.avail_in = static_cast<uInt>(deflated.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw ZplError("the Z64 data is not a complete zlib stream");
  return bytes;
}

// The byte count is written twice, then the bytes per row. A 20×10 bitmap gives
// "^GFA,30,30,3,:Z64:…".
std::string graphicField(const MonoBitmap& bitmap, Deflater& deflater) {
  const std::string total = std::to_string(bitmap.bytes.size());
  return "^GFA," + total + "," + total + "," + std::to_string(bitmap.bytesPerRow()) + "," +
         z64(bitmap.bytes, deflater) + "^FS";
}

std::string graphicField(const MonoBitmap& bitmap) {
  Deflater deflater;
  return graphicField(bitmap, deflater);
}

bool needsEscape(unsigned char byte) {
  return byte == '^' || byte == '~' || byte == static_cast<unsigned char>(kHexIndicator) ||
         byte < 0x20 || byte > 0x7E;
}

// Data is scanned first, so text needing no escape skips ^FH. The reserve allows three characters
// per byte. For example, "a^b" becomes "^FH\^FDa\5Eb^FS".
std::string fieldData(std::string_view data) {
  bool escape = false;
  for (const char c : data) escape = escape || needsEscape(static_cast<unsigned char>(c));
  if (!escape) return "^FD" + std::string(data) + "^FS";
  std::string text = std::string("^FH") + kHexIndicator + "^FD";
  text.reserve(text.size() + data.size() * 3 + 3);
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : data) {
    const auto byte = static_cast<unsigned char>(c);
    if (!needsEscape(byte)) {
      text += c;
      continue;
    }
    text += kHexIndicator;
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text + "^FS";
}

}  // namespace kelm::zpl
