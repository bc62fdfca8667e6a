// Breaks a paragraph of regular and bold spans into centred lines for the PDF standard fonts:
// at spaces, and inside a word that is wider than a line on its own. The batch sheet is measured
// with it wherever it is laid out (the readout, the preview, the PDF), so all count the same lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "models/caption.h"
#include "models/standard_fonts.h"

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

class TextLayout {
 public:
  // `caption` as a regular span and a bold one (each left out when empty), in Windows-1252.
  static std::vector<TextSpan> captionSpans(const LabelCaption& caption, const TextStyle& style);

  // Lines no wider than `maxWidthPt` (a single character wider than that stands alone), measured
  // with the standard font widths. Spaces where a line breaks are dropped.
  static std::vector<TextLine> lines(const std::vector<TextSpan>& spans, double sizePt,
                                     double maxWidthPt);

  // The advance of one character of a span in 1/1000 em.
  using Advance = std::function<double(PdfFont font, std::string_view character)>;
  // The same, measured by `advance`: characters are single bytes in the standard fonts and UTF-8
  // sequences in the embedded ones.
  static std::vector<TextLine> lines(const std::vector<TextSpan>& spans, double sizePt,
                                     double maxWidthPt, const Advance& advance);

  // The bytes of the character at `at` of text in `font`.
  static std::size_t characterLength(PdfFont font, std::string_view text, std::size_t at);
  // How many lines `lines` gives, without building them.
  static std::size_t lineCount(const std::vector<TextSpan>& spans, double sizePt,
                               double maxWidthPt);
};

}  // namespace kelm
