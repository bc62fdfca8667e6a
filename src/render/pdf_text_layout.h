// Breaks a paragraph of regular and bold spans into centred lines for the PDF fonts: at spaces,
// and inside a word that is wider than a line on its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/pdf_document.h"

namespace kelm {

struct TextSpan {
  PdfFont font = PdfFont::helvetica;
  std::string text;  // Windows-1252 in a standard font, UTF-8 in an embedded one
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
  // The advance of one character of a span in 1/1000 em.
  using Advance = std::function<double(PdfFont font, std::string_view character)>;

  // Lines no wider than `maxWidthPt` (a single character wider than that stands alone). Spaces
  // where a line breaks are dropped. Characters are single bytes in the standard fonts and UTF-8
  // sequences in the embedded ones.
  static std::vector<TextLine> lines(const std::vector<TextSpan>& spans, double sizePt,
                                     double maxWidthPt, const Advance& advance);
};

}  // namespace kelm
