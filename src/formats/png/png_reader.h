// PNG decoding that never writes to the terminal: libpng's default error handler prints a
// "libpng error" line before giving up, which Qt's PNG reader leaves in place.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelm {

// Whether the bytes start with the PNG signature.
bool isPng(std::string_view bytes);

struct DecodedImage {
  std::optional<QImage> image;  // 8-bit ARGB, not premultiplied
  std::string problem;          // why there is no image
};

// The image in `bytes`, or the reason there is none: not a PNG, damaged, or declaring more than
// `maxPixels` pixels (refused before anything is decoded).
DecodedImage decodePng(std::string_view bytes, std::int64_t maxPixels);

}  // namespace kelm
