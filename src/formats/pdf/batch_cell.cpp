#include "formats/pdf/batch_cell.h"

#include "models/caption.h"
#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_glyph_forms.h"
#include "formats/pdf/pdf_symbol.h"
#include "formats/pdf/pdf_text.h"
#include "render/caption_outline.h"
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

// The symbol of `sized` carrying `data` and its caption, at the part's place in the cell: the
// symbol centred across the cell at its printed size, the caption wrapped at the cell's width.
void addPart(BatchCell& out, const SheetCell& cell, const SheetCell::Part& part,
             const EncodeConfig& sized, const SizeResult& size, const std::string& data,
             const std::string& number, const MonoFont& font) {
  EncodeConfig config = sized;
  config.data = data;
  const ConfiguredSymbol encoded = encodeFor(config);
  const double w = size.physical.widthMm;
  const double h = size.physical.heightMm;
  const double left = SheetCell::kMarginMm + (cell.contentWidthMm - w) / 2;
  const PdfSymbolDrawing drawing =
      PdfSymbol::draw(encoded, config, w, h, false, MatrixDrawing::imageMask);
  out.bars +=
      PdfContent::translated(drawing.bars, left * kPointsPerMm, -part.symbolTopMm * kPointsPerMm);
  if (is2D(config.symbology)) {
    out.logo = BatchCell::LogoSpot{left + w / 2, part.symbolTopMm + h / 2};
  }
  const CaptionBox box =
      SheetCell::captionBox(LabelCaption::hri(config.shownText(), number), cell.contentWidthMm);
  // Centred across the cell's symbol column, on the grid every format sets captions on.
  const double blockLeft = SheetCell::kMarginMm + (cell.contentWidthMm - box.blockWidth) / 2;
  BatchCell::Text text;
  text.content = PdfGlyphForms::placements(
      CaptionOutline::glyphs(font, box, blockLeft, part.textTopMm, false), box.fontSize,
      kPointsPerMm, text.glyphs);
  text.hidden = PdfText::hiddenLines(box, blockLeft, part.textTopMm, kPointsPerMm);
  out.texts.push_back(std::move(text));
}

}  // namespace

BatchCell BatchCell::prepare(const Batch& batch, const SheetCell& cell, const BatchItem& item,
                             const MonoFont& font) {
  BatchCell out;
  if (batch.twoD && batch.twoDSize && cell.twoD && item.twoDData) {
    addPart(out, cell, *cell.twoD, *batch.twoD, *batch.twoDSize, *item.twoDData, item.number,
            font);
  }
  if (batch.oneD && batch.oneDSize && cell.oneD && item.oneDData) {
    addPart(out, cell, *cell.oneD, *batch.oneD, *batch.oneDSize, *item.oneDData, item.number,
            font);
  }
  return out;
}

}  // namespace kelm
