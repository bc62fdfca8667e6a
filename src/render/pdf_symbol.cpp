/*
 * Turns an encoded symbol into PDF drawing data at the printed module size. moduleMm snaps the
 * X-dimension to whole printer dots. draw asks the encoder for a layout in module units, then
 * scales it by that module and centres it in the box. 2D symbols get square modules; 1D bars fill
 * the box height and get room for human-readable text.
 */
#include "render/pdf_symbol.h"

#include "render/pdf_content.h"
#include "sizing/dpi.h"

namespace kelm {

namespace {

// Room the retail symbologies give their outer digits beside the guard bars, in modules.
double digitMargins(Symbology symbology, double textHeightModules) {
  // EAN-13 reserves one text height for its leading digit, and UPC-A reserves two text heights,
  // one on each side.
  if (symbology == Symbology::ean13) return textHeightModules;
  if (symbology == Symbology::upcA) return 2 * textHeightModules;
  return 0;
}

// Both symbologies put one text height on the left, and the bar origin moves left by that amount.
double leftDigitMargin(Symbology symbology, double textHeightModules) {
  return symbology == Symbology::ean13 || symbology == Symbology::upcA ? textHeightModules : 0;
}

}  // namespace

double PdfSymbol::moduleMm(const EncodeConfig& config) {
  // Whole dots divided by the DPI give inches, then × 25.4 gives mm; if moduleDots gives 3 at 300
  // DPI, the module is 0.254 mm.
  return static_cast<double>(Dpi::moduleDots(config.xDimensionMm, config.dpi)) / config.dpi * 25.4;
}

PdfSymbolDrawing PdfSymbol::draw(const BarcodeEncoder& encoder, const EncodedSymbol& symbol,
                                 const EncodeConfig& config, double widthMm, double heightMm,
                                 std::optional<double> textHeightMm) {
  const double module = moduleMm(config);
  const double modulePt = module * kPointsPerMm;
  const auto n = static_cast<double>(symbol.moduleCount());
  PdfSymbolDrawing drawing;
  if (is2D(symbol.symbology)) {
    // Laid out in modules: every coordinate is a small whole number.
    const BarcodeLayout layout = encoder.layout(symbol, n, n);
    // The spare width is split equally, so the quiet zone is the same on both sides.
    const double left = (widthMm - n * module) / 2;
    // It is negated when passed on, because PDF y points up and the box lies below its top-left
    // origin.
    const double top = (heightMm - n * module) / 2;
    drawing.bars = PdfContent::symbolBars(
        layout, {left * kPointsPerMm, -top * kPointsPerMm, modulePt, modulePt});
    return drawing;
  }
  // The box height is expressed in modules, so the encoder's layout fills the whole height.
  const double boxModules = heightMm / module;
  std::optional<TextRequest> text;
  if (textHeightMm) text = TextRequest{*textHeightMm / module, 0};
  const double textModules = text ? text->fontHeight : 0;
  // The width given to the encoder includes the outer-digit margins, so the digits get room beside
  // the bars.
  const BarcodeLayout layout =
      encoder.layout(symbol, n + digitMargins(symbol.symbology, textModules), boxModules, text);
  // Subtracting the left margin keeps the bars themselves centred. Example: a 40 mm box with 95
  // modules of 0.33 mm gives (40 − 31.35) / 2 = 4.325 mm, less one text height in mm.
  const double left =
      (widthMm - n * module) / 2 - leftDigitMargin(symbol.symbology, textModules) * module;
  drawing.bars = PdfContent::symbolBars(layout, {left * kPointsPerMm, 0, modulePt, modulePt});
  for (TextElement element : layout.texts) {
    // Module coordinates become millimetres from the box's top-left corner. Only x carries the
    // centring offset, and texts stay in mm with y downwards, unlike the bars.
    element.left = left + element.left * module;
    element.top *= module;
    element.width *= module;
    element.height *= module;
    drawing.texts.push_back(std::move(element));
  }
  return drawing;
}

}  // namespace kelm
