// The PNG encoder every raster export ends in, without Qt: rows handed over one at a time,
// packed for the colour type, compressed as they come, with the chunks IHDR, pHYs (only when a
// resolution is given), IDAT and IEND, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kelm {

// The pHYs value for a resolution: round(dpi / 0.0254), halves away from zero, from the DPI as
// given (203.2 DPI, 8 dots/mm, is 8000). Throws RenderError when dpi is not a positive number or
// the result does not fit the chunk (1 to 2^31 − 1).
std::uint32_t pngPixelsPerMetre(double dpi);

enum class PngColourType { grey, rgb, rgba };
enum class PngFilter { none, up, paeth };

struct PngCoding {
  PngColourType colourType = PngColourType::grey;
  int bitDepth = 8;
  PngFilter filter = PngFilter::up;
  // zlib's run-length strategy instead of its default, for image data too large to pack whole
  // (see png_deflate.h).
  bool runLength = false;
  // 1-bit rows given with a set bit for black (as printers and ZPL hold dots), written the other
  // way round as PNG's grey has it.
  bool setBitIsBlack = false;
};

// Bi-level rasters are runs of black and white dots, rows repeating each module's height: the Up
// filter, measured against Paeth, None, Sub and adaptive filtering, was the fastest by a wide
// margin and within a few per cent of the smallest. Streamed, zlib's run-length strategy keeps
// pace with the painter and packs the long runs of a high resolution nearly as well as its best
// level.
inline constexpr PngCoding kBilevelPng{PngColourType::grey, 1, PngFilter::up, true, false};

// Row y of the image packed for the coding, valid until the next call; null when it cannot be had
// (out of memory, a failed paint), which stops the encoder.
using PngRowSource = const unsigned char* (*)(void* context, std::uint32_t y);

// Encodes width × height rows taken from `rows`. Throws RenderError for a bad dpi or when the
// encoder fails (a null row included).
std::vector<unsigned char> writePngRows(std::uint32_t width, std::uint32_t height,
                                        const PngCoding& coding, PngRowSource rows, void* context,
                                        std::optional<double> dpi);

}  // namespace kelm
