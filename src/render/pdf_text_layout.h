// Breaks a paragraph of regular and bold spans into centred lines for the PDF standard fonts:
// at spaces, and inside a word that is wider than a line on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/pdf_document.h"

namespace kelm {

struct TextSpan {
  PdfFont font = PdfFont::helvetica;
  std::string text;  // Windows-1252
};

struct TextLine {
  std::vector<TextSpan> spans;
  double width = 0;  // points
};

struct TextStyle {
  PdfFont regular = PdfFont::helvetica;
  PdfFont bold = PdfFont::helveticaBold;
  double sizePt = 6;
};

class PdfTextLayout {
 public:
  // Lines no wider than `maxWidthPt` (a single character wider than that stands alone). Spaces
  // where a line breaks are dropped. `widths` gives each font's advance widths.
  static std::vector<TextLine> lines(const std::vector<TextSpan>& spans, double sizePt,
                                     double maxWidthPt,
                                     const std::function<const GlyphWidths&(PdfFont)>& widths);
};

}  // namespace kelm
