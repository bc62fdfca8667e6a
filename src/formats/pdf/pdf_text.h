// Paragraphs on PDF pages: captions with a bold tail, wrapped and centred, in the standard fonts
// or, for text beyond Windows-1252, in the embedded ones.
#pragma once

#include <hpdf.h>

#include <string>
#include <vector>

#include "models/caption.h"
#include "models/text_layout.h"
#include "render/caption_outline.h"
#include "formats/pdf/pdf_document.h"

namespace kelm {

class PdfText {
 public:
  static constexpr double kLineSpacing = 1.4;

  // `caption` as a regular span and a bold one (each left out when empty): in the style's
  // fonts when the caption has a Windows-1252 form, otherwise in the embedded sans fonts, which
  // the document must have prepared the caption's text for (PdfDocument::prepareText).
  static std::vector<TextSpan> captionSpans(const PdfDocument& document,
                                            const LabelCaption& caption, const TextStyle& style);

  // The lines of `spans` wrapped at `maxWidthPt`. Reads only the document's font tables, so it
  // may run on any thread.
  static std::vector<TextLine> lines(const PdfDocument& document,
                                     const std::vector<TextSpan>& spans, const TextStyle& style,
                                     double maxWidthPt);

  static double heightPt(std::size_t lineCount, const TextStyle& style) {
    return static_cast<double>(lineCount) * kLineSpacing * style.sizePt;
  }

  // Each line centred between `leftPt` and `leftPt + widthPt`, the first line's top at `topPt`
  // (points, y up), in DeviceGray black.
  static void draw(const PdfDocument& document, HPDF_Page page, const std::vector<TextLine>& lines,
                   const TextStyle& style, double leftPt, double topPt, double widthPt);

  // A caption's outlines (in dots, y down) as page content filled in DeviceGray black: a dot is
  // `pointsPerDot` points, the outline's origin at (leftPt, topPt) (points, y up).
  static std::string outlineContent(const CaptionOutline& outline, double pointsPerDot,
                                    double leftPt, double topPt);

  // A caption line as invisible text over its outlines, so the PDF's text can be searched and
  // copied: its regular and bold parts in Windows-1252, the line's left and baseline in points
  // from the caption's origin (y up). A line beyond Windows-1252 has none.
  struct HiddenLine {
    std::string plain;
    std::string bold;
    double xPt = 0;
    double baselinePt = 0;
  };
  static std::vector<HiddenLine> hiddenLines(const CaptionBox& box, double blockLeft, double top,
                                             double pointsPerUnit);
  // Draws `lines` invisibly in Helvetica at `sizePt`, offset by (leftPt, topPt).
  static void drawHidden(const PdfDocument& document, HPDF_Page page,
                         const std::vector<HiddenLine>& lines, double sizePt, double leftPt,
                         double topPt);

  // One string in `font` at `sizePt` with its baseline at (xPt, baselinePt).
  static void drawString(const PdfDocument& document, HPDF_Page page, PdfFont font, double sizePt,
                         const std::string& cp1252, double xPt, double baselinePt);
};

}  // namespace kelm
