// PNG bytes of a raster in the leanest colour type that keeps every pixel (1-bit grey for a
// bi-level scene, else 8 bits per channel), with the chunks IHDR, pHYs (only when a resolution is
// given), IDAT and IEND, nothing else.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/png/png_stream.h"
#include "render/raster/raster_scene.h"

namespace kelm {

// Encodes `image` (any format). Opaque images without colour, which is every export without a
// colour logo, are written as greyscale, every row Up-filtered and compressed with zlib's
// run-length strategy; opaque colour as RGB and anything translucent as RGBA, both Paeth-filtered
// at zlib's default. Any reader decodes the same pixels whichever type is chosen. With `dpi`, a
// pHYs chunk in pixels per metre records it on both axes. Throws RenderError for a null image, a
// bad dpi, or when the encoder fails. Images one pixel high (and, for Paeth, one pixel wide) get
// filter None on their rows: libpng drops the filter there, where it would equal another anyway.
std::vector<unsigned char> encodePng(const QImage& image, std::optional<double> dpi);

// Encodes the scene's canvas as it is painted, `bandRows` rows at a time (by default the scene's
// own bands, which give exactly the pixels of its image()), so only one band is ever in memory.
// RGB when the scene shows colour; otherwise grey, at one bit a dot when the scene is bi-level.
// Throws as above, and whatever a paint step throws.
std::vector<unsigned char> encodePng(const RasterScene& scene, std::optional<double> dpi,
                                     int bandRows = 0);

}  // namespace kelm
