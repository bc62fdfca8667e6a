// PNG bytes of a raster: 8-bit RGBA, every row Paeth-filtered, zlib at its default level, and the
// chunks IHDR, pHYs (only when a resolution is given), IDAT and IEND, nothing else.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelm {

// The pHYs value for a resolution: round(dpi / 0.0254), halves away from zero, from the DPI as
// given (203.2 DPI, 8 dots/mm, is 8000). Throws RenderError when dpi is not a positive number or
// the result does not fit the chunk (1 to 2^31 − 1).
std::uint32_t pngPixelsPerMetre(double dpi);

// Encodes `image` (any format; converted to RGBA first). With `dpi`, a pHYs chunk in pixels per
// metre records it on both axes. Throws RenderError for a null image, a bad dpi, or when the
// encoder fails. Images one pixel wide or high get filter None on their rows: libpng drops Paeth
// there, where it would equal Sub or Up anyway.
std::vector<unsigned char> encodePng(const QImage& image, std::optional<double> dpi);

}  // namespace kelm
