#include "render/dots/dot_sheet_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "models/utf.h"
#include "render/dots/dot_bars.h"
#include "render/dots/dot_ruler.h"
#include "render/dots/dot_symbol.h"
#include "render/dots/dot_text.h"
#include "render/render_error.h"
#include "render/ruler_layout.h"
#include "sizing/dpi.h"
#include "symbols/config_encoder.h"

namespace kelm {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// The PDF sets a cell's caption lines in Helvetica: its ascent (718/1000 em) places each
// baseline below the line's top, and the line height shares its extra room above and below.
constexpr double kCaptionAscentEm = 0.718;
// The rulers run 8 mm in from the page's right and bottom edges; the page number stands in the
// margin below them, 7 pt, its baseline 3.5 mm above the page's bottom edge.
constexpr double kRulerOffsetMm = 8;
constexpr double kPageNumberPt = 7;
constexpr double kPageNumberBaselineMm = 3.5;

// Windows-1252 as the PDF's standard fonts read it, back to code points: the caption lines are
// laid out in it.
char32_t fromCp1252(unsigned char byte) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string utf8Of(std::string_view cp1252) {
  std::string out;
  for (const char c : cp1252) {
    const char32_t cp = fromCp1252(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

struct PlacedLine {
  DotText text;
  double left;
  double top;
};

// Adds one symbol of a cell and its caption lines, the cell's top-left corner at (x, y) dots.
void addPart(DotScene& scene, const SheetCell& cell, const SheetCell::Part& part,
             const EncodeConfig& sized, const SizeResult& size, const std::string& data,
             const std::string& number, double x, double y,
             const std::shared_ptr<const MonoFont>& font) {
  EncodeConfig config = sized;
  config.data = data;
  const ConfiguredSymbol encoded = encodeFor(config);
  const double dotsPerMm = config.dpi / 25.4;
  const double w = size.physical.widthMm;
  const double h = size.physical.heightMm;
  // The symbol's box centred across the cell, the bars centred in the box as the PDF lays them.
  const double boxLeft = x + (SheetCell::kMarginMm + (cell.symbolWidthMm - w) / 2) * dotsPerMm;
  const double boxTop = y + part.symbolTopMm * dotsPerMm;
  const auto m = static_cast<double>(Dpi::moduleDots(config.xDimensionMm, config.dpi));
  const auto n = static_cast<double>(encoded.symbol.moduleCount());
  const bool twoD = is2D(config.symbology);
  double left = boxLeft + (w * dotsPerMm - n * m) / 2;
  double top = twoD ? boxTop + (h * dotsPerMm - n * m) / 2 : boxTop;
  // A rasteriser of the PDF starts a shape on the dot its edge falls in (a shape inks every dot
  // it touches), so a symbol printed from the PDF starts there, each bar and module then whole
  // dots from it. A hair of tolerance keeps an edge computed on a dot boundary on it.
  left = std::floor(left + 1e-6);
  top = std::floor(top + 1e-6);
  const double height = twoD ? n * m : h * dotsPerMm;
  auto bars =
      std::make_shared<const DotBars>(encoded.encoder.layout(encoded.symbol, n * m, height).bars,
                                      left, top);
  scene.add(bars->reach(), std::nullopt, [bars](DotBand& band) { bars->paint(band); });

  const LabelCaption caption = LabelCaption::hri(config.shownText(), number);
  if (!font->covers(utf::toUtf32(caption.text()))) throw GlyphMissingError();
  const double sizeDots = SheetCell::kTextSizePt / kPointsPerMm * dotsPerMm;
  const double lineDots = SheetCell::kLineSpacing * sizeDots;
  double baseline = y + part.textTopMm * dotsPerMm + (lineDots - sizeDots) / 2 +
                    kCaptionAscentEm * sizeDots;
  for (const TextLine& line : SheetCell::captionLines(caption, cell.symbolWidthMm)) {
    std::string plain;
    std::string bold;
    for (const TextSpan& span : line.spans)
      (span.font == PdfFont::helveticaBold ? bold : plain) += utf8Of(span.text);
    DotText text(font, plain, bold, sizeDots, 1.0e7, TextAlign::left);
    const double textLeft =
        x + SheetCell::kMarginMm * dotsPerMm + (cell.symbolWidthMm * dotsPerMm - text.width()) / 2;
    auto placed = std::make_shared<const PlacedLine>(
        PlacedLine{std::move(text), textLeft, baseline - font->ascent(sizeDots)});
    scene.add(placed->text.reach(placed->left, placed->top), std::nullopt,
              [placed](DotBand& band) { placed->text.paint(band, placed->left, placed->top); });
    baseline += lineDots;
  }
}

// The rulers every page of the sheet shows, drawn as the PDF draws them: the horizontal one below
// the content box, the vertical one to its right, the vernier in the corner between them.
void addRulers(DotScene& scene, PageFormat format, double dpi,
               const std::shared_ptr<const MonoFont>& font) {
  const double widthMm = pageWidthMm(format);
  const double heightMm = pageHeightMm(format);
  const RulerFont measure = DotRuler::measure(*font, dpi);
  const double c = dpi / 25.4;
  const auto box = [&](double left, double top, double right, double bottom) {
    return DotRect::covering(left * c, top * c, right * c, bottom * c);
  };
  const double rulersLeft = widthMm - kRulerOffsetMm - kRulerBandMm;
  const double rulersTop = heightMm - kRulerOffsetMm - kRulerBandMm;
  const double horizontalMm = SheetPage::contentWidthMm(format);
  const double verticalMm = SheetPage::contentHeightMm(format);
  DotRuler::addDrawing(scene, horizontalRuler(horizontalMm, kRulerBandMm, measure),
                       kRulerOffsetMm, rulersTop,
                       box(kRulerOffsetMm - 1, rulersTop - 1, kRulerOffsetMm + horizontalMm + 1,
                           rulersTop + kRulerBandMm + 1),
                       dpi, font);
  DotRuler::addDrawing(
      scene, verticalRuler(verticalMm, kRulerBandMm, measure, 0, verticalMm + kRulerBandMm),
      rulersLeft, kRulerOffsetMm,
      box(rulersLeft - 1, kRulerOffsetMm - 1, rulersLeft + kRulerBandMm + 1,
          kRulerOffsetMm + verticalMm + 1),
      dpi, font);
  DotRuler::addDrawing(scene, vernierDrawing(measure), rulersLeft, rulersTop,
                       box(rulersLeft - 1, rulersTop - 1, rulersLeft + kRulerBandMm + 1,
                           rulersTop + kRulerBandMm + 1),
                       dpi, font);
}

}  // namespace

double DotSheetPage::dpiOf(const Batch& batch) {
  if (batch.twoD) return batch.twoD->dpi;
  if (batch.oneD) return batch.oneD->dpi;
  return 0;
}

std::int64_t DotSheetPage::widthDots(PageFormat format, double dpi) {
  return Dpi::dots(pageWidthMm(format), dpi);
}

std::int64_t DotSheetPage::heightDots(PageFormat format, double dpi) {
  return Dpi::dots(pageHeightMm(format), dpi);
}

DotScene DotSheetPage::scene(const Batch& batch, std::int64_t page,
                             const std::shared_ptr<const MonoFont>& font) {
  if (!batch.hasGrid()) throw RenderError("The sheet has no grid: a symbol has no size.");
  const SheetCell cell = batch.cell();
  if (auto problem = sheetCellProblem(cell, batch.pageFormat)) throw RenderError(*problem);
  const SheetGrid grid = batch.grid();
  if (page < 0 || page >= grid.pages) {
    throw RenderError("The sheet has no page " + std::to_string(page + 1) + ".");
  }
  const double dpi = dpiOf(batch);
  const double dotsPerMm = dpi / 25.4;
  DotScene scene(widthDots(batch.pageFormat, dpi), heightDots(batch.pageFormat, dpi));

  const auto first = static_cast<std::size_t>(page * grid.perPage);
  const std::size_t end = std::min(batch.items.size(), first + static_cast<std::size_t>(grid.perPage));
  for (std::size_t i = first; i < end; ++i) {
    const BatchItem& item = batch.items[i];
    const SheetGrid::Place place = grid.place(static_cast<std::int64_t>(i), cell);
    const double x = place.leftMm * dotsPerMm;
    const double y = place.topMm * dotsPerMm;
    if (batch.twoD && batch.twoDSize && cell.twoD && item.twoDData) {
      addPart(scene, cell, *cell.twoD, *batch.twoD, *batch.twoDSize, *item.twoDData, item.number,
              x, y, font);
    }
    if (batch.oneD && batch.oneDSize && cell.oneD && item.oneDData) {
      addPart(scene, cell, *cell.oneD, *batch.oneD, *batch.oneDSize, *item.oneDData, item.number,
              x, y, font);
    }
  }

  addRulers(scene, batch.pageFormat, dpi, font);
  const std::string number =
      "Page " + std::to_string(page + 1) + " of " + std::to_string(grid.pages);
  const double sizeDots = kPageNumberPt / kPointsPerMm * dotsPerMm;
  auto text = std::make_shared<const DotText>(font, number, "", sizeDots, 1.0e7, TextAlign::left);
  const double left = kRulerOffsetMm * dotsPerMm;
  const double top =
      (pageHeightMm(batch.pageFormat) - kPageNumberBaselineMm) * dotsPerMm - font->ascent(sizeDots);
  scene.add(text->reach(left, top), std::nullopt,
            [text, left, top](DotBand& band) { text->paint(band, left, top); });
  return scene;
}

}  // namespace kelm
