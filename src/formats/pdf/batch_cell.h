// One cell of the batch sheet, prepared without touching the document, so that cells can be made
// on several threads: the symbols as page content, the text lines and where the logo goes, all
// where the sheet's cell layout puts them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "formats/pdf/pdf_text.h"
#include "render/dots/mono_font.h"

namespace kelm {

struct BatchCell {
  struct Text {
    // The caption's outlines as page content, in points from the cell's top-left corner.
    std::string content;
    // The same lines as invisible text, in points from the cell's top-left corner.
    std::vector<PdfText::HiddenLine> hidden;
  };
  struct LogoSpot {
    double centreXMm = 0;  // from the cell's top-left corner
    double centreYMm = 0;
  };

  // Page content with the cell's top-left corner at the origin.
  std::string bars;
  std::vector<Text> texts;
  std::optional<LogoSpot> logo;

  // The cell for `item` laid out as `cell` (the batch's): its 2D symbol and text lines, then its
  // 1D symbol and text lines, each present when the batch has the symbol and the item its
  // payload. Throws EncoderError and UnshowableCharacterError.
  static BatchCell prepare(const Batch& batch, const SheetCell& cell, const BatchItem& item,
                           const MonoFont& font);
};

}  // namespace kelm
