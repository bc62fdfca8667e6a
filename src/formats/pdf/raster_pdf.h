// Print rasters as PDF pages for printers that take PDF (an office printer through CUPS's
// filters): each page exactly one raster's size at its resolution, holding its dots as one image,
// so the page prints the dots the PNG and the ZPL hold, never redrawn or scaled.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "formats/pdf/pdf_document.h"
#include "render/dots/dot_scene.h"

namespace kelm {

class RasterPdf {
 public:
  explicit RasterPdf(std::string_view title);

  // A page of the scene's size at `dpi`, its dots a 1-bit image (8-bit RGB when the scene has
  // colour). Throws PdfError for a page past PDF's limits and RenderError for a bad dpi.
  void addPage(const DotScene& scene, double dpi);
  // A page of `widthPt` × `heightPt` (no smaller than the scene) with the scene's dots at their
  // size in its middle, moved by whole dots: a label on a sheet of paper.
  void addCentredPage(const DotScene& scene, double dpi, double widthPt, double heightPt);
  std::size_t pages() const { return pages_; }

  // The whole document. Throws PdfError.
  std::vector<unsigned char> save() { return document_->save(); }

 private:
  std::unique_ptr<PdfDocument> document_;
  std::size_t pages_ = 0;
};

}  // namespace kelm
