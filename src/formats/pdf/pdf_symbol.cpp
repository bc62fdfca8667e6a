/*
 * Builds the vector bars, and for 1D codes the human-readable text boxes, for one symbol in a
 * widthMm × heightMm box. 2D matrices are centred in the box and laid out in modules. 1D codes
 * without text are centred horizontally and fill the box's height in dots. 1D codes with text are
 * laid out in printer dots as the raster renderer does, with quiet zones, and their text boxes are
 * returned in millimetres.
 */
#include "formats/pdf/pdf_symbol.h"

#include "formats/pdf/pdf_content.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"

namespace kelm {

PdfSymbolDrawing PdfSymbol::draw(const ConfiguredSymbol& configured, const EncodeConfig& config,
                                 double widthMm, double heightMm, bool withText,
                                 MatrixDrawing matrix) {
  const EncodedSymbol& symbol = configured.symbol;
  // At 300 dpi: 11.81 dots per mm and 0.24 pt per dot.
  const double dotsPerMm = config.dpi / 25.4;
  const double pointsPerDot = 72 / config.dpi;
  // A module is a whole number of dots, so every module edge falls on a printer dot.
  const auto m = static_cast<double>(Dpi::moduleDots(config.xDimensionMm, config.dpi));
  const auto n = static_cast<double>(symbol.moduleCount());
  PdfSymbolDrawing drawing;
  if (is2D(symbol.symbology)) {
    // 25 mm at 300 dpi is 295.3 dots. With n = 21 and m = 10 the matrix takes 210 dots, leaving
    // 42.6 dots, or 10.2 pt, on the left.
    const double left = (widthMm * dotsPerMm - n * m) / 2 * pointsPerDot;
    const double top = (heightMm * dotsPerMm - n * m) / 2 * pointsPerDot;
    // The top offset is negative because it runs down from the top edge that the caller translates
    // the content to.
    const PdfPlacement placement{left, -top, m * pointsPerDot, m * pointsPerDot};
    // Laid out in modules: every coordinate is a small whole number.
    drawing.bars = matrix == MatrixDrawing::imageMask
                       ? PdfContent::symbolMask(symbol.modules, placement)
                       : PdfContent::symbolBars(configured.encoder.layout(symbol, n, n), placement);
    return drawing;
  }
  if (!withText) {
    const double height = heightMm * dotsPerMm;
    // Horizontal units are dots, and the bars span the whole box height.
    const BarcodeLayout layout = configured.encoder.layout(symbol, n * m, height);
    const double left = (widthMm * dotsPerMm - n * m) / 2 * pointsPerDot;
    drawing.bars = PdfContent::symbolBars(layout, {left, 0, pointsPerDot, pointsPerDot});
    return drawing;
  }
  // Laid out in printer dots, as the raster renderer draws it.
  const LinearGeometry g = LinearGeometry::of(config, symbol.moduleCount());
  // The quiet zone offsets the symbol both rightwards and downwards.
  const auto q = static_cast<double>(g.quietDots);
  const BarcodeLayout layout = configured.encoder.layout(
      symbol, static_cast<double>(g.symbolWidthDots()), g.symbolHeightDots(),
      TextRequest{g.fontHeightDots, g.textPaddingDots, static_cast<double>(g.leftMarginDots)});
  drawing.bars = PdfContent::symbolBars(
      layout, {q * pointsPerDot, -q * pointsPerDot, pointsPerDot, pointsPerDot});
  for (TextElement element : layout.texts) {
    // Converted from dots into millimetres within the drawn box, quiet zone included, because
    // drawLinearText takes millimetres.
    element.left = (q + element.left) / dotsPerMm;
    element.top = (q + element.top) / dotsPerMm;
    element.width /= dotsPerMm;
    element.height /= dotsPerMm;
    drawing.texts.push_back(std::move(element));
  }
  return drawing;
}

}  // namespace kelm
