#include "formats/pdf/pdf_exporter.h"

#include <algorithm>
#include <cmath>

#include "models/cp1252.h"
#include "models/utf.h"
#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_document.h"
#include "formats/pdf/pdf_images.h"
#include "formats/pdf/pdf_ruler.h"
#include "formats/pdf/pdf_symbol.h"
#include "formats/pdf/pdf_text.h"
#include "models/caption_layout.h"
#include "render/caption_outline.h"
#include "render/dots/mono_font.h"
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

// The 1D human-readable text in Courier, each element in its box as the encoder aligned it. A
// string wider than its box is set smaller rather than run into its neighbours.
void drawLinearText(const PdfDocument& document, HPDF_Page page,
                    const std::vector<TextElement>& texts, double pageHeightMm) {
  for (const TextElement& element : texts) {
    const std::string text = toCp1252(element.text);
    double advance = 0;
    for (char c : text)
      advance += document.widths(PdfFont::courier)[static_cast<unsigned char>(c)];
    const double boxPt = element.width * kPointsPerMm;
    double size = PdfExporter::kLinearTextSizePt;
    if (advance > 0 && advance * size / 1000 > boxPt) size = boxPt * 1000 / advance;
    const double widthPt = advance * size / 1000;
    const double leftPt = element.left * kPointsPerMm;
    double x = leftPt + (boxPt - widthPt) / 2;
    if (element.align == TextAlign::left) x = leftPt;
    if (element.align == TextAlign::right) x = leftPt + boxPt - widthPt;
    // On the band's lower edge: 12 pt glyphs then stay clear of the bars above.
    const double baselineMm = element.top + element.height;
    PdfText::drawString(document, page, PdfFont::courier, size, text, x,
                        (pageHeightMm - baselineMm) * kPointsPerMm);
  }
}

}  // namespace

std::vector<unsigned char> PdfExporter::exportDocument(
    const EncodeConfig& config, const SizeResult& size, const LabelCaption& caption,
    const std::optional<std::string>& logoBytes) {
  // The whole drawn symbol: for 1D codes with their quiet zones and human-readable line.
  const double w = size.drawn.widthMm;
  const double h = size.drawn.heightMm;
  const ConfiguredSymbol symbol = encodeFor(config);

  PdfDocument document("Kelm: " + std::string(label(config.symbology)));
  // The caption on the grid and in the faces the PNG prints, at the same dots: a caption wider
  // than a narrow symbol widens the label, the symbol centred on it.
  const CaptionedLabelDots captioned =
      CaptionedLabelDots::of(caption, size.drawn.widthPx, size.drawn.heightPx, config.dpi);
  const double mmPerDot = 25.4 / config.dpi;
  const double labelW = captioned.widened(size.drawn.widthPx)
                            ? static_cast<double>(captioned.width) * mmPerDot
                            : w;
  const double captionMm =
      static_cast<double>(captioned.height - size.drawn.heightPx) * mmPerDot;
  const double symbolLeft = static_cast<double>(captioned.symbolLeft) * mmPerDot;
  const CaptionOutline outline =
      CaptionOutline::of(*MonoFont::open(), captioned.box, captioned.blockLeft(),
                         static_cast<double>(captioned.captionTop));
  const PdfPageGeometry geometry{labelW, h, captionMm};
  const double pageHeight = geometry.pageHeightMm();
  HPDF_Page page =
      document.addPage(geometry.pageWidthMm() * kPointsPerMm, pageHeight * kPointsPerMm);

  const PdfSymbolDrawing drawing = PdfSymbol::draw(symbol, config, w, h, true);
  PdfContent::append(page, PdfContent::translated(drawing.bars, symbolLeft * kPointsPerMm,
                                                  pageHeight * kPointsPerMm));
  drawLinearText(document, page, drawing.texts, pageHeight);

  if (is2D(config.symbology) && logoBytes && config.logoSideMm > 0) {
    if (const auto logo = PdfImages::logo(document, *logoBytes)) {
      PdfImages::drawLogo(page, *logo, (symbolLeft + w / 2) * kPointsPerMm,
                          (pageHeight - h / 2) * kPointsPerMm,
                          (config.logoSideMm + 1) * kPointsPerMm);
    }
  }
  PdfContent::append(page, PdfText::outlineContent(outline, mmPerDot * kPointsPerMm, 0,
                                                   pageHeight * kPointsPerMm));
  PdfText::drawHidden(document, page,
                      PdfText::hiddenLines(captioned.box, captioned.blockLeft(),
                                           static_cast<double>(captioned.captionTop),
                                           mmPerDot * kPointsPerMm),
                      captioned.box.fontSize * mmPerDot * kPointsPerMm, 0,
                      pageHeight * kPointsPerMm);

  const PdfRuler ruler(document, labelW, h + geometry.captionMm);
  ruler.draw(page, 0, 0, geometry.pageWidthMm(), pageHeight);
  return document.save();
}

}  // namespace kelm
