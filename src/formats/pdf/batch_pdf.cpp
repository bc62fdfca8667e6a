#include "formats/pdf/batch_pdf.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "models/cp1252.h"
#include "formats/pdf/batch_cell.h"
#include "formats/pdf/ordered_parallel.h"
#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_error.h"
#include "formats/pdf/pdf_images.h"
#include "formats/pdf/pdf_page_compressor.h"
#include "formats/pdf/pdf_ruler.h"
#include "formats/pdf/pdf_symbol.h"
#include "formats/pdf/pdf_text.h"

namespace kelm {

namespace {

constexpr double kRulerOffsetMm = 8;
// The page number sits in the margin below the rulers.
constexpr double kPageNumberPt = 7;
constexpr double kPageNumberBaselineMm = 3.5;
// Cells prepared ahead of the writer: enough to keep the threads busy, few enough to bound the
// memory of a 5,000-item sheet.
constexpr std::size_t kCellsAhead = 256;
constexpr std::size_t kProgressEvery = 50;

// Why the batch has no grid to draw: a symbol without a size (the encoder's refusal, a print
// parameter out of range, a payload too long), the gap, or a cell larger than the page.
std::optional<std::string> gridProblem(const Batch& batch) {
  for (const auto* size : {&batch.twoDSize, &batch.oneDSize}) {
    if (!*size || (*size)->hasSize()) continue;
    if ((*size)->refusal) return (*size)->refusal;
    if (!(*size)->warnings.empty()) return (*size)->warnings.front();
    return "A symbol of the sheet has no size.";
  }
  if (auto gap = batch.gapProblem()) return gap;
  return sheetCellProblem(batch.cell(), batch.pageFormat);
}

// Puts each cell where the sheet's grid places it, starting a page when the grid does.
class SheetWriter {
 public:
  SheetWriter(PdfDocument& document, const Batch& batch, const PdfRuler& ruler,
              std::optional<HPDF_Image> logo, PdfPageCompressor& compressor)
      : document_(document),
        batch_(batch),
        cell_(batch.cell()),
        grid_(batch.grid()),
        ruler_(ruler),
        logo_(logo),
        compressor_(compressor) {
    pageWidthMm_ = pageWidthMm(batch.pageFormat);
    pageHeightMm_ = pageHeightMm(batch.pageFormat);
  }

  const SheetCell& cell() const { return cell_; }

  void add(std::int64_t index, const BatchCell& cell) {
    const SheetGrid::Place place = grid_.place(index, cell_);
    if (place.page != pageIndex_) newPage(place.page);
    PdfContent::append(page_, PdfContent::translated(cell.bars, place.leftMm * kPointsPerMm,
                                                     (pageHeightMm_ - place.topMm) * kPointsPerMm));
    drawTextAndLogo(cell, place.leftMm, place.topMm);
    document_.check();
  }

  void finish() {
    if (page_ != nullptr) compressor_.submit(page_);
  }

 private:
  void drawTextAndLogo(const BatchCell& cell, double left, double top) {
    if (cell.logo && logo_) {
      PdfImages::drawLogo(page_, *logo_, (left + cell.logo->centreXMm) * kPointsPerMm,
                          (pageHeightMm_ - top - cell.logo->centreYMm) * kPointsPerMm,
                          (batch_.twoD->logoSideMm + 1) * kPointsPerMm);
    }
    for (const BatchCell::Text& text : cell.texts) {
      PdfContent::append(page_, PdfContent::translated(text.content, left * kPointsPerMm,
                                                       (pageHeightMm_ - top) * kPointsPerMm));
      PdfText::drawHidden(document_, page_, text.hidden, SheetCell::kTextSizePt,
                          left * kPointsPerMm, (pageHeightMm_ - top) * kPointsPerMm);
    }
  }

  void newPage(std::int64_t index) {
    if (page_ != nullptr) compressor_.submit(page_);
    page_ = document_.addPage(BatchPdf::pageWidthPt(batch_.pageFormat),
                              BatchPdf::pageHeightPt(batch_.pageFormat));
    pageIndex_ = index;
    // Every page shows the same rulers: drawn once into a content stream of their own, which
    // every later page lists among its contents, and the cells go into a stream after it.
    if (rulerStream_ == nullptr) {
      HPDF_Page_New_Content_Stream(page_, &rulerStream_);
      ruler_.draw(page_, kRulerOffsetMm, kRulerOffsetMm, pageWidthMm_ - kRulerOffsetMm,
                  pageHeightMm_ - kRulerOffsetMm);
      HPDF_Page_New_Content_Stream(page_, nullptr);
    } else {
      ruler_.registerFontFirst(page_);
      HPDF_Page_Insert_Shared_Content_Stream(page_, rulerStream_);
    }
    // "Page 3 of 17" below the rulers, so a printed page that goes astray is missed.
    const std::string number =
        "Page " + std::to_string(index + 1) + " of " + std::to_string(grid_.pages);
    PdfText::drawString(document_, page_, PdfFont::helvetica, kPageNumberPt, number,
                        kRulerOffsetMm * kPointsPerMm, kPageNumberBaselineMm * kPointsPerMm);
    document_.check();
  }

  PdfDocument& document_;
  const Batch& batch_;
  const SheetCell cell_;
  const SheetGrid grid_;
  const PdfRuler& ruler_;
  std::optional<HPDF_Image> logo_;
  PdfPageCompressor& compressor_;
  double pageWidthMm_ = 0;
  double pageHeightMm_ = 0;
  HPDF_Page page_ = nullptr;
  HPDF_Dict rulerStream_ = nullptr;
  std::int64_t pageIndex_ = -1;
};

// "items 5001–10000 of 12000" ("item 7 of 12000" alone): the batch's items in its run.
std::string itemRange(const Batch& batch) {
  const std::string first = std::to_string(batch.firstItem + 1);
  const std::string of = " of " + std::to_string(std::max(batch.runItems, batch.items.size()));
  if (batch.items.size() == 1) return "item " + first + of;
  return "items " + first + "–" + std::to_string(batch.firstItem + batch.items.size()) + of;
}

}  // namespace

double BatchPdf::pageWidthPt(PageFormat format) {
  return format == PageFormat::letter ? 612.0 : 210 * kPointsPerMm;
}

double BatchPdf::pageHeightPt(PageFormat format) {
  return format == PageFormat::letter ? 792.0 : 297 * kPointsPerMm;
}

std::optional<std::string> BatchPdf::refusal(const Batch& batch) {
  if (auto problem = gridProblem(batch)) return problem;
  const std::shared_ptr<const MonoFont> font = MonoFont::open();
  try {
    for (const BatchItem& item : batch.items) {
      for (const auto* data : {&item.twoDData, &item.oneDData}) {
        if (*data) font->requireShowable(**data);
      }
    }
  } catch (const UnshowableCharacterError& error) {
    return error.what();
  }
  return std::nullopt;
}

std::vector<unsigned char> BatchPdf::build(const Batch& batch,
                                           const std::optional<std::string>& logoBytes,
                                           const Progress& progress) {
  if (const auto problem = gridProblem(batch)) throw PdfError(*problem);
  // Each file of a split run says which of the run's items it holds.
  std::string range = itemRange(batch);
  PdfDocument document("Kelm: batch sheet, " + range);
  range[0] = 'I';
  document.setSubject(range);
  // A caption with a character no print face has is refused before any page is made.
  const std::shared_ptr<const MonoFont> font = MonoFont::open();
  for (const BatchItem& item : batch.items) {
    for (const auto* data : {&item.twoDData, &item.oneDData}) {
      if (*data) font->requireShowable(**data);
    }
  }
  const PdfRuler ruler(document, SheetPage::contentWidthMm(batch.pageFormat),
                       SheetPage::contentHeightMm(batch.pageFormat));
  std::optional<HPDF_Image> logo;
  if (logoBytes && batch.twoD && batch.twoD->logoSideMm > 0) {
    logo = PdfImages::logo(document, *logoBytes);
  }

  // Finished pages are deflated on a thread of their own while the cells of later ones are made.
  PdfPageCompressor compressor;
  SheetWriter writer(document, batch, ruler, logo, compressor);
  const std::size_t total = batch.items.size();
  orderedParallel(
      total, std::max(1u, std::thread::hardware_concurrency()), kCellsAhead,
      [&](std::size_t i) {
        return BatchCell::prepare(batch, writer.cell(), batch.items[i], *font);
      },
      [&](std::size_t i, BatchCell cell) {
        writer.add(static_cast<std::int64_t>(i), cell);
        if (progress && ((i + 1) % kProgressEvery == 0 || i + 1 == total)) progress(i + 1, total);
      });
  writer.finish();
  compressor.install();
  return document.save();
}

}  // namespace kelm
