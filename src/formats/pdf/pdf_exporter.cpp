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
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

// 6 pt × 0.62, an estimated monospace advance, and 6 pt × 1.4, a line, in millimetres.
constexpr double kCharacterMm = 1.312169312169312;
constexpr double kLineMm = 2.9629629629629624;

const TextStyle kCaptionStyle{PdfFont::helvetica, PdfFont::helveticaBold,
                              PdfExporter::kCaptionSizePt};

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

double PdfExporter::captionBandMm(const LabelCaption& caption, double widthMm,
                                  std::size_t neededLines) {
  if (!caption.isNotEmpty()) return 0;
  const double perLine = std::clamp(std::floor(widthMm / kCharacterMm), 8.0, 9999.0);
  const auto length = static_cast<double>(utf::utf16Length(caption.text()));
  const double estimated = std::clamp(std::ceil(length / perLine), 1.0, 99.0);
  return std::max(estimated, static_cast<double>(neededLines)) * kLineMm + 2;
}

std::vector<unsigned char> PdfExporter::exportDocument(
    const EncodeConfig& config, const SizeResult& size, const LabelCaption& caption,
    const std::optional<std::string>& logoBytes) {
  // The whole drawn symbol: for 1D codes with their quiet zones and human-readable line.
  const double w = size.drawn.widthMm;
  const double h = size.drawn.heightMm;
  const ConfiguredSymbol symbol = encodeFor(config);

  PdfDocument document("Kelm: " + std::string(label(config.symbology)));
  document.prepareText(caption.text());
  const std::vector<TextLine> captionLines =
      PdfText::lines(document, PdfText::captionSpans(document, caption, kCaptionStyle),
                     kCaptionStyle, w * kPointsPerMm);
  const PdfPageGeometry geometry{w, h, captionBandMm(caption, w, captionLines.size())};
  const double pageHeight = geometry.pageHeightMm();
  HPDF_Page page =
      document.addPage(geometry.pageWidthMm() * kPointsPerMm, pageHeight * kPointsPerMm);

  const PdfSymbolDrawing drawing = PdfSymbol::draw(symbol, config, w, h, true);
  PdfContent::append(page, PdfContent::translated(drawing.bars, 0, pageHeight * kPointsPerMm));
  drawLinearText(document, page, drawing.texts, pageHeight);

  if (is2D(config.symbology) && logoBytes && config.logoSideMm > 0) {
    if (const auto logo = PdfImages::logo(document, *logoBytes)) {
      PdfImages::drawLogo(page, *logo, w / 2 * kPointsPerMm, (pageHeight - h / 2) * kPointsPerMm,
                          (config.logoSideMm + 1) * kPointsPerMm);
    }
  }
  PdfText::draw(document, page, captionLines, kCaptionStyle, 0, (pageHeight - h) * kPointsPerMm,
                w * kPointsPerMm);

  const PdfRuler ruler(document, w, h + geometry.captionMm);
  ruler.draw(page, 0, 0, geometry.pageWidthMm(), pageHeight);
  return document.save();
}

}  // namespace kelm
