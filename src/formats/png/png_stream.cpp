/*
 * Writes a complete PNG file in memory from rows that a callback supplies one at a time.
 * writePngRows first emits the signature, IHDR and an optional pHYs chunk. It then passes each row
 * through RowFilter and PngDeflate, and cuts the compressed output into IDAT chunks as soon as
 * full ones are ready, ending with IEND. RowFilter keeps the previous raw row, so the source must
 * deliver rows in order from y = 0. A bad resolution, a bad size or a null row throws RenderError.
 */
#include "formats/png/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "formats/png/png_deflate.h"
#include "render/render_error.h"

namespace kelm {

namespace {

// Readers refuse larger images (libpng's default limit), so none is written.
constexpr std::uint32_t kMaxSideDots = 1000000;
// Compressed image data is written out an IDAT chunk of this size at a time.
constexpr std::size_t kIdatBytes = std::size_t{1} << 20;

// The rgba case falls through to the final return, so every enumerator gets a value; 1-bit grey
// gives 1 and 8-bit RGB gives 24.
int bitsPerPixel(const PngCoding& coding) {
  switch (coding.colourType) {
    case PngColourType::grey:
      return coding.bitDepth;
    case PngColourType::rgb:
      return 3 * coding.bitDepth;
    case PngColourType::rgba:
      break;
  }
  return 4 * coding.bitDepth;
}

// These are PNG's colour type codes for greyscale, truecolour and truecolour with alpha.
std::uint8_t colourTypeOf(PngColourType type) {
  switch (type) {
    case PngColourType::grey:
      return 0;
    case PngColourType::rgb:
      return 2;
    case PngColourType::rgba:
      break;
  }
  return 6;
}

void putBigEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
  // PNG stores its integers most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void putChunk(std::vector<unsigned char>& out, const char (&type)[5], const unsigned char* data,
              std::size_t size) {
  putBigEndian32(out, static_cast<std::uint32_t>(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  // The CRC covers the chunk type and data but not the length, as PNG defines it.
  const uLong crc = crc32_z(0, out.data() + typeAt, 4 + size);
  putBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// Rows filtered as PNG's filter type 0 (None), 2 (Up) or 4 (Paeth) on bytes; `bytesPerPixel` is
// the distance back that Paeth looks (1 for depths under 8 bits).
class RowFilter {
 public:
  RowFilter(const PngCoding& coding, std::size_t stride)
      : coding_(coding),
        bytesPerPixel_(static_cast<std::size_t>(std::max(1, bitsPerPixel(coding) / 8))),
        previous_(stride, 0),
        current_(stride),
        filtered_(1 + stride) {}

  // The filtered row (filter byte first), valid until the next call.
  const std::vector<unsigned char>& filter(const unsigned char* row) {
    const std::size_t stride = current_.size();
    // When a set bit means black, every byte is inverted, because greyscale PNG uses 0 for black.
    const unsigned char flip = coding_.setBitIsBlack ? 0xFF : 0x00;
    for (std::size_t i = 0; i < stride; ++i) current_[i] = row[i] ^ flip;
    unsigned char* out = filtered_.data() + 1;
    switch (coding_.filter) {
      case PngFilter::none:
        filtered_[0] = 0;
        std::copy(current_.begin(), current_.end(), out);
        break;
      case PngFilter::up:
        filtered_[0] = 2;
        for (std::size_t i = 0; i < stride; ++i)
          out[i] = static_cast<unsigned char>(current_[i] - previous_[i]);
        break;
      case PngFilter::paeth:
        filtered_[0] = 4;
        for (std::size_t i = 0; i < stride; ++i) {
          const int a = i >= bytesPerPixel_ ? current_[i - bytesPerPixel_] : 0;
          const int b = previous_[i];
          const int c = i >= bytesPerPixel_ ? previous_[i - bytesPerPixel_] : 0;
          const int pa = std::abs(b - c);
          const int pb = std::abs(a - c);
          const int pc = std::abs(a + b - 2 * c);
          // Ties are broken in the order a, b, c, as Paeth requires, so decoders rebuild the same
          // bytes.
          const int predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
          out[i] = static_cast<unsigned char>(current_[i] - predictor);
        }
        break;
    }
    // After the swap, this raw row becomes the next call's previous row, and the old buffer is
    // reused as scratch.
    std::swap(previous_, current_);
    return filtered_;
  }

 private:
  PngCoding coding_;
  std::size_t bytesPerPixel_;
  std::vector<unsigned char> previous_;
  std::vector<unsigned char> current_;
  std::vector<unsigned char> filtered_;
};

// Moves whole IDAT chunks out of `pending`; with `all`, the rest too.
void putImageData(std::vector<unsigned char>& out, std::vector<unsigned char>& pending, bool all) {
  std::size_t at = 0;
  // Without `all`, only full chunks leave: 2.5 MiB of pending bytes gives two IDAT chunks and
  // keeps 0.5 MiB, which `all` then writes as a third, shorter chunk.
  while (pending.size() - at >= kIdatBytes || (all && at < pending.size())) {
    const std::size_t size = std::min(kIdatBytes, pending.size() - at);
    putChunk(out, "IDAT", pending.data() + at, size);
    at += size;
  }
  // The written bytes are erased once, after the loop, rather than after every chunk.
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::uint32_t pngPixelsPerMetre(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) {
    throw RenderError("The resolution to record in the PNG must be greater than 0 DPI.");
  }
  // From the resolution as given: 203.2 DPI (8 dots/mm) is 8000 pixels per metre.
  const double perMetre = std::round(dpi / 0.0254);  // std::round: halves away
  // pHYs stores each value in four bytes, and PNG caps them at 2^31 − 1.
  if (perMetre < 1 || perMetre > 0x7fffffff) {
    throw RenderError("A resolution of " + std::to_string(dpi) +
                      " DPI cannot be recorded in a PNG file.");
  }
  return static_cast<std::uint32_t>(perMetre);
}

std::vector<unsigned char> writePngRows(std::uint32_t width, std::uint32_t height,
                                        const PngCoding& coding, PngRowSource rows, void* context,
                                        std::optional<double> dpi) {
  // The resolution is checked before any byte is produced, so a bad dpi throws before any work.
  const std::uint32_t perMetre = dpi ? pngPixelsPerMetre(*dpi) : 0;
  if (width == 0 || height == 0 || width > kMaxSideDots || height > kMaxSideDots) {
    throw RenderError("PNG encoding failed: an image of " + std::to_string(width) + " × " +
                      std::to_string(height) + " dots; a PNG holds 1 to " +
                      std::to_string(kMaxSideDots) + " dots a side.");
  }
  // Bits are rounded up to whole bytes, so a 1-bit grey row 203 dots wide takes 26 bytes.
  const std::size_t stride =
      (static_cast<std::size_t>(bitsPerPixel(coding)) * width + 7) / 8;

  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  putBigEndian32(header, width);
  putBigEndian32(header, height);
  // Compression method 0, filter method 0 and no interlacing.
  header.insert(header.end(), {static_cast<unsigned char>(coding.bitDepth),
                               colourTypeOf(coding.colourType), 0, 0, 0});
  putChunk(bytes, "IHDR", header.data(), header.size());
  if (dpi) {
    std::vector<unsigned char> resolution;
    putBigEndian32(resolution, perMetre);
    putBigEndian32(resolution, perMetre);
    resolution.push_back(1);  // the metre
    putChunk(bytes, "pHYs", resolution.data(), resolution.size());
  }

  RowFilter filter(coding, stride);
  // Each row adds its filter byte to the total, which decides whether the data is packed whole or
  // streamed.
  PngDeflate deflater((1 + stride) * height, coding.runLength);
  std::vector<unsigned char> pending;
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = rows(context, y);
    // A null row stops the encoding before any further row is requested.
    if (row == nullptr) {
      throw RenderError("PNG encoding failed: out of memory while converting the image's rows");
    }
    const std::vector<unsigned char>& filtered = filter.filter(row);
    deflater.add(filtered.data(), filtered.size(), pending);
    // Full chunks are written after every row, so `pending` never holds much more than one chunk
    // plus one row's output.
    putImageData(bytes, pending, false);
  }
  deflater.finish(pending);
  // Whatever remains, possibly less than a full chunk, goes out as the last IDAT.
  putImageData(bytes, pending, true);
  putChunk(bytes, "IEND", nullptr, 0);
  return bytes;
}

}  // namespace kelm
