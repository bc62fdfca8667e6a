/*
 * Writes lines of text and single strings into a PDF page's content in black. draw centres each
 * line within a width and places its spans one after another. It advances x by the document's
 * per-byte width table, so the lines must be measured with the same fonts and size, as
 * PdfTextLayout does.
 */
#include "render/pdf_text.h"

namespace kelm {

void PdfText::draw(const PdfDocument& document, HPDF_Page page, const std::vector<TextLine>& lines,
                   const TextStyle& style, double leftPt, double topPt, double widthPt) {
  // With no lines, no text object is opened.
  if (lines.empty()) return;
  // The ascent is in 1/1000 em, so it is scaled by the font size; the regular font's ascent sets
  // the baseline of every line.
  const double ascent = HPDF_Font_GetAscent(document.font(style.regular)) / 1000.0 * style.sizePt;
  const double lineHeight = kLineSpacing * style.sizePt;
  // The extra leading is shared above and below the glyphs.
  const double firstBaseline = topPt - (lineHeight - style.sizePt) / 2 - ascent;
  HPDF_Page_SetGrayFill(page, 0);
  HPDF_Page_BeginText(page);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line is centred on its own using its measured width.
    double x = leftPt + (widthPt - lines[i].width) / 2;
    const double baseline = firstBaseline - static_cast<double>(i) * lineHeight;
    for (const TextSpan& span : lines[i].spans) {
      HPDF_Page_SetFontAndSize(page, document.font(span.font),
                               static_cast<HPDF_REAL>(style.sizePt));
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(baseline),
                        span.text.c_str());
      for (char c : span.text) {
        // Each byte's advance in 1/1000 em is scaled by the size, so the next span starts where
        // this one ends.
        x += document.widths(span.font)[static_cast<unsigned char>(c)] * style.sizePt / 1000;
      }
    }
  }
  HPDF_Page_EndText(page);
}

void PdfText::drawString(const PdfDocument& document, HPDF_Page page, PdfFont font, double sizePt,
                         const std::string& cp1252, double xPt, double baselinePt) {
  // Unlike draw, the string is neither centred nor measured: it starts at the given point on the
  // given baseline.
  HPDF_Page_SetGrayFill(page, 0);
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, document.font(font), static_cast<HPDF_REAL>(sizePt));
  HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(xPt), static_cast<HPDF_REAL>(baselinePt),
                    cp1252.c_str());
  HPDF_Page_EndText(page);
}

}  // namespace kelm
