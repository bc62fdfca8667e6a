/*
 * Decodes PNG bytes into a QImage using libpng's simplified API, and reports each failure as a
 * reason rather than letting libpng print anything. The header is read first, so an oversized
 * image is refused before any pixel buffer is allocated. The pixels are then decoded straight into
 * the QImage's memory, in the byte order that Format_ARGB32 uses on the host. ImageRecord releases
 * libpng's state on every return path.
 */
#include "formats/png/png_reader.h"

#include <png.h>

#include <QtGlobal>

namespace kelm {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// libpng's simplified reader keeps its messages in the image record instead of printing them.
struct ImageRecord {
  png_image image{};
  // libpng's simplified reader requires the version field to be set before begin_read.
  ImageRecord() { image.version = PNG_IMAGE_VERSION; }
  ~ImageRecord() { png_image_free(&image); }
  ImageRecord(const ImageRecord&) = delete;
  ImageRecord& operator=(const ImageRecord&) = delete;
};

DecodedImage failure(std::string problem) {
  return DecodedImage{std::nullopt, std::move(problem)};
}

}  // namespace

bool isPng(std::string_view bytes) {
  return bytes.starts_with(kSignature);
}

DecodedImage decodePng(std::string_view bytes, std::int64_t maxPixels) {
  if (!isPng(bytes)) return failure("it is not a PNG image");
  ImageRecord record;
  png_image& image = record.image;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    return failure(std::string("it is not a readable PNG image (") + image.message + ")");
  }
  // A 64-bit product, so that two 32-bit sides cannot overflow.
  const std::int64_t pixels = std::int64_t{image.width} * image.height;
  if (pixels > maxPixels) {
    // The limit is shown in whole millions, truncated, so a limit of 2'500'000 reads as "2
    // million".
    return failure("it declares " + std::to_string(image.width) + " × " +
                   std::to_string(image.height) + " pixels, more than " +
                   std::to_string(maxPixels / 1'000'000) + " million");
  }
  // QImage's ARGB32 is one 0xAARRGGBB word per pixel, in the machine's byte order.
  image.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  QImage decoded(static_cast<int>(image.width), static_cast<int>(image.height),
                 QImage::Format_ARGB32);
  // A null QImage means its buffer could not be allocated.
  if (decoded.isNull()) return failure("there is not enough memory to decode it");
  // The QImage's own row stride is passed, since its lines may be padded; the null background and
  // colormap arguments are unused for this format.
  if (png_image_finish_read(&image, nullptr, decoded.bits(), decoded.bytesPerLine(), nullptr) ==
      0) {
    return failure(std::string("it is not a readable PNG image (") + image.message + ")");
  }
  return DecodedImage{std::move(decoded), {}};
}

}  // namespace kelm
