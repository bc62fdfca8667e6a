// One symbol drawn into a box of a PDF page at its printed module size: the symbol centred in
// the box, the rest of the box its quiet zone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/encode_config.h"
#include "symbols/barcode_factory.h"

namespace kelm {

inline constexpr double kPointsPerMm = 72 / 25.4;

struct PdfSymbolDrawing {
  // Page content with the box's top-left corner at the origin (y upwards, so the box lies below).
  std::string bars;
  // The 1D human-readable text, in millimetres from the box's top-left corner (y downwards).
  std::vector<TextElement> texts;
};

class PdfSymbol {
 public:
  // The X-dimension snapped to whole printer dots, as the size readout states it, in mm.
  static double moduleMm(const EncodeConfig& config);

  // `symbol` (encoded by `encoder` from `config`) in a box `widthMm` × `heightMm`. 2D modules are
  // squares of moduleMm; 1D bars are moduleMm wide and fill the box's height, less a text band of
  // `textHeightMm` at the bottom when one is asked for.
  static PdfSymbolDrawing draw(const BarcodeEncoder& encoder, const EncodedSymbol& symbol,
                               const EncodeConfig& config, double widthMm, double heightMm,
                               std::optional<double> textHeightMm = std::nullopt);
};

}  // namespace kelm
