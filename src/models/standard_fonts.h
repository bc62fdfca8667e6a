// The PDF standard fonts Kelm sets text in, and their advance widths: what the batch sheet's
// captions are measured with wherever the sheet is laid out, with or without a PDF document.
#pragma once

#include <array>

namespace kelm {

// The standard fonts take Windows-1252 text; the embedded sans fonts (DejaVu Sans, for captions
// beyond Windows-1252) UTF-8.
enum class PdfFont { helvetica, helveticaBold, courier, sans, sansBold };

constexpr bool isEmbedded(PdfFont font) {
  return font == PdfFont::sans || font == PdfFont::sansBold;
}

// Advance widths of the 256 WinAnsiEncoding codes in 1/1000 em.
using GlyphWidths = std::array<double, 256>;

// The font's widths as every PDF reader sets it (the standard font metrics). The digits 0–9 of
// every font share one width (tabular figures), in Helvetica and Helvetica-Bold alike, so text
// that differs only in its digits sets in the same lines.
// The font's widths as every PDF reader sets it (the standard font metrics); an embedded font
// has no such table (its widths come from the document).
const GlyphWidths& standardFontWidths(PdfFont font);

}  // namespace kelm
