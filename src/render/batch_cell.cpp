/*
 * Builds one cell of the batch sheet for one item. A CellBuilder walks down the cell from its top
 * margin, placing each symbol centred across the cell width with its human-readable line below it.
 * After each piece it advances y by that piece's height, so the final y plus the bottom margin
 * gives the cell's height. The document is only read to measure text, which lets cells be prepared
 * on several threads.
 */
#include "render/batch_cell.h"

#include "models/caption.h"
#include "render/pdf_content.h"
#include "render/pdf_symbol.h"
#include "render/pdf_text.h"
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

struct CellBuilder {
  const Batch& batch;
  const BatchItem& item;
  const PdfDocument& document;
  BatchCell cell;
  double y = Batch::kCellMarginMm;

  // The symbol of `config` carrying `data`, centred across the cell at its printed size.
  void symbol(const EncodeConfig& sized, const SizeResult& size, const std::string& data) {
    // A copy, so the batch's shared configuration is never changed per item.
    EncodeConfig config = sized;
    config.data = data;
    const ConfiguredSymbol encoded = encodeFor(config);
    const double w = size.physical.widthMm;
    const double h = size.physical.heightMm;
    // A symbol 30 mm wide in a 40 mm cell starts 5 mm in from the margin.
    const double left = Batch::kCellMarginMm + (batch.cellWidthMm() - w) / 2;
    const PdfSymbolDrawing drawing =
        PdfSymbol::draw(encoded, config, w, h, false, MatrixDrawing::imageMask);
    // Page y grows upward, so a position y mm down the cell becomes −y in points, relative to the
    // cell's top-left origin.
    cell.bars += PdfContent::translated(drawing.bars, left * kPointsPerMm, -y * kPointsPerMm);
    // The logo spot is the centre of the 2D symbol.
    if (is2D(config.symbology)) cell.logo = BatchCell::LogoSpot{left + w / 2, y + h / 2};
    y += h + BatchCell::kSymbolToTextMm;
  }

  // The payload's line, its running number bold when the payload ends with it.
  void text(const std::string& data) {
    const TextStyle style = BatchCell::textStyle();
    BatchCell::Text text{
        PdfText::lines(document,
                       PdfText::captionSpans(document, LabelCaption::hri(data, item.number), style),
                       style, batch.cellWidthMm() * kPointsPerMm),
        y};
    // The text height comes in points and is converted back to millimetres to keep y in mm.
    y += PdfText::heightPt(text.lines.size(), style) / kPointsPerMm;
    cell.texts.push_back(std::move(text));
  }
};

}  // namespace

BatchCell BatchCell::prepare(const Batch& batch, const BatchItem& item,
                             const PdfDocument& document) {
  // The builder's y starts at the top cell margin, so the first piece sits inside the margin.
  CellBuilder builder{batch, item, document, {}};
  if (batch.twoD && batch.twoDSize && item.twoDData) {
    builder.symbol(*batch.twoD, *batch.twoDSize, *item.twoDData);
    builder.text(shownPayload(*item.twoDData, batch.twoD->gs1));
  }
  if (batch.oneD && batch.oneDSize && item.oneDData) {
    // This gap is added before the 1D symbol even when there is no 2D part above it.
    builder.y += kTextTo1dMm;
    builder.symbol(*batch.oneD, *batch.oneDSize, *item.oneDData);
    builder.text(shownPayload(*item.oneDData, batch.oneD->gs1));
  }
  builder.cell.heightMm = builder.y + Batch::kCellMarginMm;
  return std::move(builder.cell);
}

}  // namespace kelm
