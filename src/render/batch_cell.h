// One cell of the batch sheet, prepared without touching the document, so that cells can be made
// on several threads: the symbols as page content, the text lines and where the logo goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "render/pdf_document.h"
#include "render/pdf_text_layout.h"

namespace kelm {

struct BatchCell {
  struct Text {
    std::vector<TextLine> lines;
    double topMm = 0;  // from the cell's top
  };
  struct LogoSpot {
    double centreXMm = 0;  // from the cell's top-left corner
    double centreYMm = 0;
  };

  // Page content with the cell's top-left corner at the origin.
  std::string bars;
  std::vector<Text> texts;
  std::optional<LogoSpot> logo;
  double heightMm = 0;  // margins included

  static constexpr double kTextSizePt = 5;
  static constexpr double kSymbolToTextMm = 2;
  static constexpr double kTextTo1dMm = 4;

  static TextStyle textStyle() { return {PdfFont::helvetica, PdfFont::helveticaBold, kTextSizePt}; }

  // The cell for `item`: its 2D symbol and text line, then its 1D symbol and text line, each
  // present when the batch has the symbol and the item its payload. Reads only the document's
  // font widths. Throws EncoderError.
  static BatchCell prepare(const Batch& batch, const BatchItem& item, const PdfDocument& document);
};

}  // namespace kelm
