// A logo file decoded without Qt, for the exports that embed or redraw it themselves: PNG through
// libpng, JPEG through libjpeg, neither printing anything to the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// 8-bit RGBA, not premultiplied, row after row without padding.
struct LogoPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool opaque = true;  // every alpha is 255
};

struct LogoDecoding {
  std::optional<LogoPixels> pixels;
  std::string problem;  // why there are none: "declares 9000 × 9000 pixels, more than 64 million"
};

// The first image in `bytes`, or why there is none: neither PNG nor JPEG, damaged, or declaring
// more than `maxPixels` pixels (refused before anything is decoded).
LogoDecoding decodeLogoPixels(std::string_view bytes, std::int64_t maxPixels);

}  // namespace kelm
