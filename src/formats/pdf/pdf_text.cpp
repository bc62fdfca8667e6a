/*
 * Turns label captions into text spans and draws them on PDF pages through libharu. captionSpans
 * uses the standard fonts in Windows-1252 when the whole caption fits that code page, and the
 * embedded sans fonts otherwise. lines then wraps those spans using the document's glyph advances,
 * and draw writes each wrapped line centred in its box. For captions drawn as outlines,
 * outlineContent builds the filled path, while hiddenLines and drawHidden lay invisible Helvetica
 * text over it. Each of draw, drawHidden and drawString opens and closes its own text object.
 */
#include "formats/pdf/pdf_text.h"

#include <algorithm>

#include "models/cp1252.h"
#include "models/utf.h"
#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_error.h"

namespace kelm {

namespace {

// UTF-8 text as the embedded fonts show it: line breaks and tabs as spaces, other control
// characters as "?", as the standard fonts show them.
std::string embeddedText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    // nextCodePoint moves `at` past the code point it reads, so `at - start` is that code point's
    // length in bytes.
    const char32_t c = nextCodePoint(utf8, at);
    if (c == '\t' || c == '\n' || c == '\r') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
      out += '?';
    } else if (c == 0xFFFD && at - start == 1) {
      out += "\xEF\xBF\xBD";  // a malformed byte
    } else {
      // Any other code point keeps its original bytes unchanged.
      out.append(utf8.substr(start, at - start));
    }
  }
  return out;
}

}  // namespace

std::vector<TextSpan> PdfText::captionSpans(const PdfDocument& document,
                                            const LabelCaption& caption, const TextStyle& style) {
  std::vector<TextSpan> spans;
  // The test covers the whole caption, so both spans always share one font family; a single
  // character outside Windows-1252 moves both parts to the embedded fonts.
  if (fitsCp1252(caption.text())) {
    if (!caption.plain.empty()) spans.push_back({style.regular, toCp1252(caption.plain)});
    if (!caption.boldTail.empty()) spans.push_back({style.bold, toCp1252(caption.boldTail)});
    return spans;
  }
  if (!document.hasEmbeddedFonts()) {
    throw PdfError("The caption's text was not prepared for the PDF fonts.");
  }
  // The embedded fonts take the text as UTF-8.
  if (!caption.plain.empty()) spans.push_back({PdfFont::sans, embeddedText(caption.plain)});
  if (!caption.boldTail.empty()) {
    spans.push_back({PdfFont::sansBold, embeddedText(caption.boldTail)});
  }
  return spans;
}

std::vector<TextLine> PdfText::lines(const PdfDocument& document,
                                     const std::vector<TextSpan>& spans, const TextStyle& style,
                                     double maxWidthPt) {
  // The callback measures one character in one font, using the document's own advance widths.
  return TextLayout::lines(
      spans, style.sizePt, maxWidthPt,
      [&](PdfFont font, std::string_view character) { return document.advance(font, character); });
}

void PdfText::draw(const PdfDocument& document, HPDF_Page page, const std::vector<TextLine>& lines,
                   const TextStyle& style, double leftPt, double topPt, double widthPt) {
  if (lines.empty()) return;
  // libharu gives the ascent in thousandths of an em, so it is scaled by the size; an ascent of
  // 718 at 10 pt is 7.18 pt.
  const double ascent = HPDF_Font_GetAscent(document.font(style.regular)) / 1000.0 * style.sizePt;
  const double lineHeight = kLineSpacing * style.sizePt;
  // The extra leading is shared above and below the glyphs.
  const double firstBaseline = topPt - (lineHeight - style.sizePt) / 2 - ascent;
  HPDF_Page_SetGrayFill(page, 0);
  HPDF_Page_BeginText(page);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line is centred on its own width; a line wider than `widthPt` starts left of `leftPt`.
    double x = leftPt + (widthPt - lines[i].width) / 2;
    const double baseline = firstBaseline - static_cast<double>(i) * lineHeight;
    for (const TextSpan& span : lines[i].spans) {
      HPDF_Page_SetFontAndSize(page, document.font(span.font),
                               static_cast<HPDF_REAL>(style.sizePt));
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(baseline),
                        span.text.c_str());
      // The advance is in thousandths of an em, and moving x by it lets the bold span continue
      // right where the regular one ended.
      x += document.textAdvance(span.font, span.text) * style.sizePt / 1000;
    }
  }
  HPDF_Page_EndText(page);
}

std::string PdfText::outlineContent(const CaptionOutline& outline, double pointsPerDot,
                                   double leftPt, double topPt) {
  // An empty outline yields no content at all, not even an empty q/Q pair.
  if (outline.ops.empty()) return {};
  std::string out = "q 0 g\n";
  // The negative y scale flips the outline's downward dots onto the page's upward y axis, with its
  // origin placed at (leftPt, topPt).
  PdfContent::appendPath(out, outline.ops, pointsPerDot, -pointsPerDot, leftPt, topPt);
  // The fill uses the nonzero winding rule, and Q restores the graphics state so that the black
  // fill does not carry over to later drawing.
  return out + "f\nQ\n";
}

std::vector<PdfText::HiddenLine> PdfText::hiddenLines(const CaptionBox& box, double blockLeft,
                                                      double top, double pointsPerUnit) {
  std::vector<HiddenLine> out;
  const CaptionLayout& layout = box.layout;
  const std::u32string& text = layout.text();
  for (std::size_t i = 0; i < layout.lineCount(); ++i) {
    const CaptionLayout::Line& line = layout.lines()[i];
    // Clamping the bold start into the line splits it into the part before the bold tail and the
    // part from it; a line wholly before the tail gets an empty bold part, and one wholly after
    // gets an empty plain part.
    const std::size_t split = std::clamp(layout.boldFrom(), line.begin, line.end);
    const std::string plain = utf::fromUtf32(text.substr(line.begin, split - line.begin));
    const std::string bold = utf::fromUtf32(text.substr(split, line.end - split));
    // A skipped line leaves no entry behind, so positions in `out` need not match the layout's
    // line indices.
    if (!fitsCp1252(plain) || !fitsCp1252(bold)) continue;
    const double baseline = top + static_cast<double>(i) * box.lineHeight() + 0.8 * box.lineHeight();
    // The layout's y runs downward, so it is negated for the page's upward y, and both coordinates
    // are scaled into points.
    out.push_back({toCp1252(plain), toCp1252(bold), (blockLeft + box.lineLeft(i)) * pointsPerUnit,
                   -baseline * pointsPerUnit});
  }
  return out;
}

void PdfText::drawHidden(const PdfDocument& document, HPDF_Page page,
                         const std::vector<HiddenLine>& lines, double sizePt, double leftPt,
                         double topPt) {
  if (lines.empty()) return;
  HPDF_Page_BeginText(page);
  // The invisible mode is put back to fill before EndText, so later text on the page is drawn
  // normally.
  HPDF_Page_SetTextRenderingMode(page, HPDF_INVISIBLE);
  for (const HiddenLine& line : lines) {
    double x = leftPt + line.xPt;
    const double y = topPt + line.baselinePt;
    for (const auto& [font, part] :
         {std::pair{PdfFont::helvetica, &line.plain}, std::pair{PdfFont::helveticaBold, &line.bold}}) {
      if (part->empty()) continue;
      HPDF_Page_SetFontAndSize(page, document.font(font), static_cast<HPDF_REAL>(sizePt));
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), part->c_str());
      x += document.textAdvance(font, *part) * sizePt / 1000;
    }
  }
  HPDF_Page_SetTextRenderingMode(page, HPDF_FILL);
  HPDF_Page_EndText(page);
}

void PdfText::drawString(const PdfDocument& document, HPDF_Page page, PdfFont font, double sizePt,
                         const std::string& cp1252, double xPt, double baselinePt) {
  // The fill is set to black here so that no earlier fill colour applies; `cp1252` must already be
  // in the font's encoding.
  HPDF_Page_SetGrayFill(page, 0);
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, document.font(font), static_cast<HPDF_REAL>(sizePt));
  HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(xPt), static_cast<HPDF_REAL>(baselinePt),
                    cp1252.c_str());
  HPDF_Page_EndText(page);
}

}  // namespace kelm
