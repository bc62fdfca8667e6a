/*
 * Tells PNG from JPEG by the leading signature bytes only; nothing after them is examined.
 */
#include "render/image_bytes.h"

namespace kelm {

std::optional<ImageFormat> sniffImageFormat(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return ImageFormat::png;
  if (bytes.starts_with("\xff\xd8\xff")) return ImageFormat::jpeg;
  return std::nullopt;
}

std::string_view mediaType(ImageFormat format) {
  // Any format other than PNG maps to JPEG.
  return format == ImageFormat::png ? "image/png" : "image/jpeg";
}

}  // namespace kelm
