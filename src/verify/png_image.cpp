/*
 * Loads a PNG as an 8-bit grey GrayImage through libpng's simplified reader. The whole file is
 * read into memory first, so the same bytes can also be searched for the resolution chunk that
 * this reader ignores. The size is checked against kMaxImageSamples before any pixel buffer is
 * allocated.
 */
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "verify/image_files.h"
#include "verify/verify_error.h"

namespace kelm {
namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// pHYs in pixels per metre, read from the chunk list; the simplified libpng reader skips it.
double pngDpi(const std::vector<unsigned char>& bytes) {
  // Reading starts past the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, its
  // data and a 4-byte CRC, hence the step of 12 plus the length.
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian32(&bytes[at]);
    const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
    if (std::memcmp(type, "IDAT", 4) == 0) break;
    if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && at + 8 + 9 <= bytes.size()) {
      const std::uint32_t x = bigEndian32(&bytes[at + 8]);
      const unsigned char unit = bytes[at + 16];
      // Only the X density is used, and only with unit 1 (metre): 11811 pixels per metre × 0.0254
      // gives about 300 dpi. Any other unit gives 0, which leaves the X-dimension in millimetres
      // unset.
      return unit == 1 && x > 0 ? x * 0.0254 : 0.0;
    }
    at += 12 + static_cast<std::size_t>(length);
  }
  return 0.0;
}

}  // namespace

GrayImage readPngImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw VerifyError("cannot open " + path);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw VerifyError(path + " is not a readable PNG: " + image.message);
  }
  if (static_cast<long long>(image.width) * image.height > kMaxImageSamples) {
    png_image_free(&image);
    throw VerifyError(path + " is too large to verify");
  }
  image.format = PNG_FORMAT_GRAY;
  GrayImage out(static_cast<int>(image.width), static_cast<int>(image.height));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw VerifyError(path + " is not a readable PNG: " + message);
  }
  out.dpi = pngDpi(bytes);
  return out;
}

}  // namespace kelm
