#include "formats/pdf/pdf_ruler.h"

#include <limits>
#include <string>

#include "formats/pdf/pdf_symbol.h"
#include "formats/pdf/pdf_text.h"

namespace kelm {

namespace {

// Courier sets every character 0.6 em wide. The labels' boxes take the line height of the raster
// rulers' monospace face, so both rulers place their labels alike.
constexpr double kAdvanceEm = 0.6;
constexpr double kLineHeightEm = 1.164;
constexpr double kBaselineEm = 0.8;
// Bold labels are Courier stroked around its outline.
constexpr double kBoldStrokeEm = 0.04;

HPDF_REAL pt(double mm) {
  return static_cast<HPDF_REAL>(mm * kPointsPerMm);
}

// `drawing`'s box has its top-left corner at (left, top), millimetres from the page's bottom-left
// corner; the drawing's y grows downwards.
void drawRuler(const PdfDocument& document, HPDF_Page page, const RulerDrawing& drawing,
               double leftMm, double topMm) {
  HPDF_Page_SetGrayStroke(page, 0);
  HPDF_Page_SetLineCap(page, HPDF_BUTT_END);
  double width = -1;
  for (const RulerStroke& stroke : drawing.strokes) {
    if (stroke.widthMm != width) {
      // A path is stroked with the width set when it is stroked: finish the one under way first.
      if (width >= 0) HPDF_Page_Stroke(page);
      width = stroke.widthMm;
      HPDF_Page_SetLineWidth(page, pt(width));
    }
    HPDF_Page_MoveTo(page, pt(leftMm + stroke.x0), pt(topMm - stroke.y0));
    HPDF_Page_LineTo(page, pt(leftMm + stroke.x1), pt(topMm - stroke.y1));
  }
  if (width >= 0) HPDF_Page_Stroke(page);

  const double sizePt = kRulerLabelMm * kPointsPerMm;
  for (const RulerLabel& label : drawing.labels) {
    const double baseline = topMm - label.y - kBaselineEm * kRulerLabelMm;
    if (label.bold) {
      HPDF_Page_SetTextRenderingMode(page, HPDF_FILL_THEN_STROKE);
      HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(kBoldStrokeEm * sizePt));
    }
    PdfText::drawString(document, page, PdfFont::courier, sizePt, label.text,
                        (leftMm + label.x) * kPointsPerMm, baseline * kPointsPerMm);
    if (label.bold) HPDF_Page_SetTextRenderingMode(page, HPDF_FILL);
  }
}

}  // namespace

RulerFont PdfRuler::font() {
  return RulerFont{
      .widthMm = [](std::string_view text, bool) {
        return static_cast<double>(text.size()) * kAdvanceEm * kRulerLabelMm;
      },
      .heightMm = kLineHeightEm * kRulerLabelMm,
      .lineSpacingMm = kLineHeightEm * kRulerLabelMm};
}

PdfRuler::PdfRuler(const PdfDocument& document, double horizontalMm, double verticalMm)
    : document_(document),
      horizontalMm_(horizontalMm),
      verticalMm_(verticalMm),
      horizontal_(horizontalRuler(horizontalMm, kThicknessMm, font())),
      vertical_(verticalRuler(verticalMm, kThicknessMm, font(), 0,
                              std::numeric_limits<double>::max() / 2)),
      vernier_(vernierDrawing(font())) {}

void PdfRuler::registerFontFirst(HPDF_Page page) const {
  HPDF_Page_SetFontAndSize(page, document_.font(PdfFont::courier),
                           static_cast<HPDF_REAL>(kRulerLabelMm * kPointsPerMm));
}

void PdfRuler::draw(HPDF_Page page, double leftMm, double bottomMm, double rightMm,
                    double topMm) const {
  HPDF_Page_GSave(page);
  drawRuler(document_, page, horizontal_, leftMm, bottomMm + kThicknessMm);
  drawRuler(document_, page, vertical_, rightMm - kThicknessMm, topMm);
  drawRuler(document_, page, vernier_, rightMm - kThicknessMm, bottomMm + kThicknessMm);
  HPDF_Page_GRestore(page);
}

}  // namespace kelm
