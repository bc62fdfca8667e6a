// The print-calibration rulers of a PDF page: the raster rulers at the printer's resolution,
// placed as images of exact physical size.
#pragma once

#include <hpdf.h>

#include "render/pdf_document.h"

namespace kelm {

struct PdfRuler {
  static constexpr double kThicknessMm = 13.0;

  HPDF_Image horizontalImage = nullptr;  // horizontal length × 13 mm
  HPDF_Image verticalImage = nullptr;    // 13 mm × vertical length
  HPDF_Image vernierImage = nullptr;     // 13 × 13 mm
  double horizontalMm = 0;
  double verticalMm = 0;
  double thicknessMm = kThicknessMm;

  // Made once per document; every page refers to the same three images. Throws RenderError for
  // lengths or a resolution that give no raster, PdfError when the writer fails.
  static PdfRuler build(PdfDocument& document, double horizontalMm, double verticalMm, double dpi);

  // The horizontal ruler with its bottom-left corner at (left, bottom), the vertical ruler with
  // its top-right corner at (right, top), the vernier with its bottom-right corner at
  // (right, bottom); millimetres from the page's bottom-left corner.
  void draw(HPDF_Page page, double leftMm, double bottomMm, double rightMm, double topMm) const;
};

}  // namespace kelm
