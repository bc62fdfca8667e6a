// One symbol drawn into a box of a PDF page at its printed size: modules of the X-dimension
// snapped to whole printer dots, the symbol centred in the box, the rest of the box its quiet
// zone.
#pragma once

#include <string>
#include <vector>

#include "models/encode_config.h"
#include "symbols/config_encoder.h"

namespace kelm {

inline constexpr double kPointsPerMm = 72 / 25.4;

struct PdfSymbolDrawing {
  // Page content with the box's top-left corner at the origin (y upwards, so the box lies below).
  std::string bars;
  // The 1D human-readable text, in millimetres from the box's top-left corner (y downwards).
  std::vector<TextElement> texts;
};

// How a matrix symbol's modules are written: as rectangles (each row's runs), or as one image
// mask with a sample a module, a quarter of the bytes for a sheet of thousands.
enum class MatrixDrawing { rectangles, imageMask };

class PdfSymbol {
 public:
  // `symbol` (encoded from `config`) in a box `widthMm` × `heightMm`.
  // - 2D: square modules, the symbol centred.
  // - 1D with text: the raster's geometry to the dot (quiet zones, bars of the bar height, the
  //   human-readable line below them) from the box's top-left corner; the box is the drawn size.
  // - 1D without text: the bars centred across the box and as tall as the box.
  static PdfSymbolDrawing draw(const ConfiguredSymbol& symbol, const EncodeConfig& config,
                               double widthMm, double heightMm, bool withText,
                               MatrixDrawing matrix = MatrixDrawing::rectangles);
};

}  // namespace kelm
