/*
 * Renders a batch's items as a PDF sheet of equal-width cells laid out in rows. build first
 * refuses a cell too wide for the page. On the calling thread it then prepares fonts, the ruler
 * and the logo, because cells are later made on several threads that only read from the document.
 * orderedParallel prepares the cells ahead of use, and its second callback passes each one to the
 * SheetWriter. The writer gathers cells into a row, places the row on the current page or a new
 * one, and hands each finished page to the compressor. The pages must all be submitted before
 * compressor.install, and the document is saved last.
 */
#include "render/batch_pdf.h"

#include <algorithm>
#include <thread>

#include "models/number_format.h"
#include "render/batch_cell.h"
#include "render/ordered_parallel.h"
#include "render/pdf_content.h"
#include "render/pdf_error.h"
#include "render/pdf_images.h"
#include "render/pdf_page_compressor.h"
#include "render/pdf_ruler.h"
#include "render/pdf_symbol.h"
#include "render/pdf_text.h"

namespace kelm {

namespace {

constexpr double kLeftMm = 8;
constexpr double kTopMm = 8;
constexpr double kRulerOffsetMm = 8;
// Cells prepared ahead of the writer: enough to keep the threads busy, few enough to bound the
// memory of a 5,000-item sheet.
constexpr std::size_t kCellsAhead = 256;
constexpr std::size_t kProgressEvery = 50;

std::string mmText(double mm) {
  return fixedDecimal(mm, 1) + " mm";
}

// Lays rows of cells onto pages from the top of the content box, starting a page when a row
// does not fit in the height left.
class SheetWriter {
 public:
  SheetWriter(PdfDocument& document, const Batch& batch, const PdfRuler& ruler,
              std::optional<HPDF_Image> logo, PdfPageCompressor& compressor)
      : document_(document), batch_(batch), ruler_(ruler), logo_(logo), compressor_(compressor) {
    // With a 40 mm cell and 2 mm cell margins, the pitch between columns is 44 mm.
    pageWidthMm_ = pageWidthMm(batch.pageFormat);
    pageHeightMm_ = pageHeightMm(batch.pageFormat);
    contentHeightMm_ = pageHeightMm_ - Batch::kSheetMarginsMm;
    pitchMm_ = batch.cellWidthMm() + 2 * Batch::kCellMarginMm;
  }

  void add(BatchCell cell) {
    row_.push_back(std::move(cell));
    // A full row is placed at once; a shorter last row waits for finish().
    if (static_cast<std::int64_t>(row_.size()) == batch_.columns()) flushRow();
  }

  void finish() {
    if (!row_.empty()) flushRow();
    // newPage submits only the page before the new one, so the last page is submitted here.
    if (page_ != nullptr) compressor_.submit(page_);
  }

 private:
  void flushRow() {
    double height = 0;
    for (const BatchCell& cell : row_)
      height = std::max(height, cell.heightMm);
    // A row taller than a whole page could never be placed, so it is refused rather than starting
    // empty pages.
    if (height > contentHeightMm_) {
      throw PdfError("A row of cells is " + mmText(height) + " high; " +
                     std::string(label(batch_.pageFormat)) + " pages hold rows up to " +
                     mmText(contentHeightMm_) + " high.");
    }
    // With 281 mm of content height, 250 mm already used and a 40 mm row, the row goes to a new
    // page.
    if (page_ == nullptr || usedMm_ + height > contentHeightMm_) newPage();
    const double top = kTopMm + usedMm_;
    std::string bars;
    for (std::size_t i = 0; i < row_.size(); ++i) {
      // Cell content has its origin at the cell's top-left corner and runs downward, so it is
      // moved to the column's left edge and to the row's top measured from the page bottom.
      bars += PdfContent::translated(row_[i].bars, leftOf(i) * kPointsPerMm,
                                     (pageHeightMm_ - top) * kPointsPerMm);
    }
    // All the row's bars go in as one append; text and logos are drawn over them afterwards.
    PdfContent::append(page_, bars);
    for (std::size_t i = 0; i < row_.size(); ++i)
      drawTextAndLogo(row_[i], leftOf(i), top);
    document_.check();
    usedMm_ += height;
    row_.clear();
  }

  double leftOf(std::size_t column) const {
    return kLeftMm + static_cast<double>(column) * pitchMm_;
  }

  void drawTextAndLogo(const BatchCell& cell, double left, double top) {
    // cell.logo is only set for a 2D symbol, so batch_.twoD is present whenever this branch runs.
    if (cell.logo && logo_) {
      PdfImages::drawLogo(page_, *logo_, (left + cell.logo->centreXMm) * kPointsPerMm,
                          (pageHeightMm_ - top - cell.logo->centreYMm) * kPointsPerMm,
                          (batch_.twoD->logoSideMm + 1) * kPointsPerMm);
    }
    for (const BatchCell::Text& text : cell.texts) {
      PdfText::draw(document_, page_, text.lines, BatchCell::textStyle(),
                    (left + Batch::kCellMarginMm) * kPointsPerMm,
                    (pageHeightMm_ - top - text.topMm) * kPointsPerMm,
                    batch_.cellWidthMm() * kPointsPerMm);
    }
  }

  void newPage() {
    if (page_ != nullptr) compressor_.submit(page_);
    page_ = document_.addPage(BatchPdf::pageWidthPt(batch_.pageFormat),
                              BatchPdf::pageHeightPt(batch_.pageFormat));
    // Each page gets its ruler before any row is drawn on it.
    ruler_.draw(page_, kRulerOffsetMm, kRulerOffsetMm, pageWidthMm_ - kRulerOffsetMm,
                pageHeightMm_ - kRulerOffsetMm);
    usedMm_ = 0;
  }

  PdfDocument& document_;
  const Batch& batch_;
  const PdfRuler& ruler_;
  std::optional<HPDF_Image> logo_;
  PdfPageCompressor& compressor_;
  double pageWidthMm_ = 0;
  double pageHeightMm_ = 0;
  double contentHeightMm_ = 0;
  double pitchMm_ = 0;
  HPDF_Page page_ = nullptr;
  double usedMm_ = 0;
  std::vector<BatchCell> row_;
};

}  // namespace

double BatchPdf::pageWidthPt(PageFormat format) {
  // Letter is 8.5 × 11 inches at 72 points per inch, so 612 × 792; every other format is laid out
  // as A4, 210 × 297 mm.
  return format == PageFormat::letter ? 612.0 : 210 * kPointsPerMm;
}

double BatchPdf::pageHeightPt(PageFormat format) {
  return format == PageFormat::letter ? 792.0 : 297 * kPointsPerMm;
}

std::vector<unsigned char> BatchPdf::build(const Batch& batch,
                                           const std::optional<std::string>& logoBytes,
                                           const Progress& progress) {
  // Fewer than one fitting column means a single cell with its margins is wider than the page's
  // content box.
  if (batch.fittingColumns() < 1) {
    throw PdfError("A cell is " + mmText(batch.cellWidthMm() + 2 * Batch::kCellMarginMm) +
                   " wide; " + std::string(label(batch.pageFormat)) + " pages hold cells up to " +
                   mmText(pageWidthMm(batch.pageFormat) - Batch::kSheetMarginsMm) + " wide.");
  }
  PdfDocument document("Kelm: batch sheet");
  // Fonts are loaded here, before the cells are laid out on several threads.
  for (const BatchItem& item : batch.items) {
    for (const auto* data : {&item.twoDData, &item.oneDData}) {
      if (*data) document.prepareText(**data);
    }
  }
  // The ruler's dpi comes from the 2D configuration, else the 1D one, else 300.
  const double dpi = batch.twoD ? batch.twoD->dpi : batch.oneD ? batch.oneD->dpi : 300.0;
  const PdfRuler ruler =
      PdfRuler::build(document, pageWidthMm(batch.pageFormat) - Batch::kSheetMarginsMm,
                      pageHeightMm(batch.pageFormat) - Batch::kSheetMarginsMm, dpi);
  std::optional<HPDF_Image> logo;
  // A logo is loaded only when bytes were given and the 2D configuration reserves a side for it.
  if (logoBytes && batch.twoD && batch.twoD->logoSideMm > 0) {
    logo = PdfImages::logo(document, *logoBytes);
  }

  // Finished pages are deflated on a thread of their own while the cells of later ones are made.
  PdfPageCompressor compressor;
  SheetWriter writer(document, batch, ruler, logo, compressor);
  const std::size_t total = batch.items.size();
  orderedParallel(
      total, std::max(1u, std::thread::hardware_concurrency()), kCellsAhead,
      [&](std::size_t i) { return BatchCell::prepare(batch, batch.items[i], document); },
      [&](std::size_t i, BatchCell cell) {
        writer.add(std::move(cell));
        // For 120 items, progress is reported at 50, 100 and 120.
        if (progress && ((i + 1) % kProgressEvery == 0 || i + 1 == total)) progress(i + 1, total);
      });
  writer.finish();
  compressor.install();
  return document.save();
}

}  // namespace kelm
