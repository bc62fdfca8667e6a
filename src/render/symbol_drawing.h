// How one symbol is drawn at the printer's resolution, before any painter: its image's size in
// dots and its bars or modules and human-readable text laid out within it. Every raster of a
// symbol is painted from this, so all show the symbol the sizer sized.
#pragma once

#include <cstdint>
#include <optional>

#include "models/encode_config.h"
#include "symbols/barcode_elements.h"
#include "symbols/barcode_factory.h"

namespace kelm {

struct SymbolDrawing {
  std::int64_t width = 0;  // the image, quiet zones and human-readable line included
  std::int64_t height = 0;
  double quiet = 0;  // the layout's origin lies this far right of and below the image's corner
  BarcodeLayout layout;
  // 2D symbols: the module in dots, the side in modules and, for QR Code, the version drawn.
  std::int64_t moduleDots = 0;
  int modules = 0;
  std::optional<int> qrVersion;
};

// The drawing of `config`'s symbol: 1D by its linear geometry, 2D with modules of whole dots,
// QR Code at the version the sizer reports and Data Matrix at the size it chooses. Throws
// EncoderError for a payload the symbology refuses and RasterTooLargeError past the raster
// limits. The print parameters are the caller's to check first (requireDrawableParameters).
SymbolDrawing drawSymbol(const EncodeConfig& config);

}  // namespace kelm
