// Blank rasters for the renderers: white, opaque, and never larger than the limits allow.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

namespace kelm {

// How a renderer lays out its canvas for a caller that paints more onto it (the export's rulers).
struct CanvasOptions {
  // White room to the right of and below the image.
  int marginDots = 0;
  // An 8-bit grey canvas when nothing drawn has colour: a quarter of the memory of ARGB, and the
  // same pixels, since Qt blends grey pixels as it blends their ARGB equivalents.
  bool greyWhenColourless = false;
};

struct RasterCanvas {
  // A white raster in the format the renderers paint on (premultiplied ARGB, or 8-bit grey when
  // `grey`); checks the size first.
  static QImage blank(std::int64_t widthPx, std::int64_t heightPx, bool grey = false);
  // The painted raster in the format the renderers hand out: 8-bit ARGB, opaque, or 8-bit grey.
  static QImage finish(QImage image);
  // Whether a canvas with `options` may be grey when it shows `logo` (or no logo).
  static bool greyFor(const CanvasOptions& options, const std::optional<QImage>& logo);
};

}  // namespace kelm
