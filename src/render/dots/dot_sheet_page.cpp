#include "render/dots/dot_sheet_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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
// The rulers run 8 mm in from the page's right and bottom edges; the page number stands in the
// margin below them, 7 pt, its baseline 3.5 mm above the page's bottom edge.
constexpr double kRulerOffsetMm = 8;
constexpr double kPageNumberPt = 7;
constexpr double kPageNumberBaselineMm = 3.5;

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
  const double boxLeft = x + (SheetCell::kMarginMm + (cell.contentWidthMm - w) / 2) * dotsPerMm;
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

  // The caption on the grid every format sets it on, centred across the cell's symbol column
  // as the PDF sets its outlines.
  const LabelCaption caption = LabelCaption::hri(config.shownText(), number);
  if (!caption.isNotEmpty()) return;
  font->requireShowable(caption.text());
  const CaptionBox box = SheetCell::captionBox(caption, cell.contentWidthMm);
  auto text = std::make_shared<const DotText>(font, caption.plain, caption.boldTail,
                                              box.fontSize * dotsPerMm, box.wrapWidth * dotsPerMm,
                                              TextAlign::center, box.lineSpacing);
  const double textLeft =
      x + (SheetCell::kMarginMm + (cell.contentWidthMm - box.blockWidth) / 2) * dotsPerMm;
  const double textTop = y + part.textTopMm * dotsPerMm;
  scene.add(text->reach(textLeft, textTop), std::nullopt,
            [text, textLeft, textTop](DotBand& band) { text->paint(band, textLeft, textTop); });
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
