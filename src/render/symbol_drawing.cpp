/*
 * Works out the dot-level drawing of one symbol, choosing linear or matrix by is2D. The linear
 * path encodes the payload, sizes it with LinearGeometry and has the encoder lay bars and text
 * into the box that includes the digit margins. The matrix path encodes at the size the sizer
 * picks and scales whole-dot modules, with a quiet zone of q dots on each side. Both paths check
 * the raster limits before laying out.
 */
#include "render/symbol_drawing.h"

#include "render/raster_limits.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

// The 2D symbol at the size the sizer reports, so the drawn symbol has the module count that was
// sized. Without a size that holds the data, the encoder states why.
EncodedSymbol encodeSized2d(const EncodeConfig& config, std::optional<int>& qrVersion) {
  if (config.symbology == Symbology::qrCode) {
    // The version is written to the caller's optional, so the drawing reports the QR version it
    // was encoded at.
    qrVersion = QrCapacity::minVersionForBytes(config.roomBytes(), config.ecLevel);
    return BarcodeFactory::qr(config.ecLevel, qrVersion, config.gs1).encode(config.data);
  }
  if (auto chosen = DataMatrixChoice::choose(config.data, config.gs1)) {
    return std::move(chosen->symbol);
  }
  // When DataMatrixChoice finds no size, the factory's encoder runs on the data so that its error
  // states why.
  return BarcodeFactory::build(config.symbology, config.ecLevel, config.gs1).encode(config.data);
}

SymbolDrawing linear(const EncodeConfig& config) {
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, std::nullopt, config.gs1);
  const EncodedSymbol symbol = encoder.encode(config.data);
  const LinearGeometry g = LinearGeometry::of(config, symbol.moduleCount());
  // Checked before layout, so an oversized image throws before any bar is built.
  requireRasterSize(g.imageWidthDots(), g.imageHeightDots());
  SymbolDrawing drawing;
  drawing.width = g.imageWidthDots();
  drawing.height = g.imageHeightDots();
  // The quiet zone lies on all four sides, top and bottom included.
  drawing.quiet = static_cast<double>(g.quietDots);
  drawing.layout = encoder.layout(
      symbol, static_cast<double>(g.symbolWidthDots()), g.symbolHeightDots(),
      TextRequest{g.fontHeightDots, g.textPaddingDots, static_cast<double>(g.leftMarginDots)});
  return drawing;
}

SymbolDrawing matrix(const EncodeConfig& config) {
  SymbolDrawing drawing;
  const EncodedSymbol symbol = encodeSized2d(config, drawing.qrVersion);
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, config.ecLevel);
  const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  const std::int64_t n = symbol.moduleCount();
  const std::int64_t side = m * n;
  const std::int64_t q = m * quietZoneModules(config.symbology);
  // For example, 0.5 mm at 300 dpi rounds 5.9 to 6 dots; 21 modules give a 126-dot side, and the
  // image is 126 + 2q dots square.
  drawing.width = drawing.height = side + 2 * q;
  requireRasterSize(drawing.width, drawing.height);
  drawing.quiet = static_cast<double>(q);
  drawing.moduleDots = m;
  drawing.modules = static_cast<int>(n);
  drawing.layout = encoder.layout(symbol, static_cast<double>(side), static_cast<double>(side));
  return drawing;
}

}  // namespace

SymbolDrawing drawSymbol(const EncodeConfig& config) {
  return is2D(config.symbology) ? matrix(config) : linear(config);
}

}  // namespace kelm
