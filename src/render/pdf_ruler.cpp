/*
 * Makes the three calibration rulers once per document as DeviceGray images and places them on a
 * page at exact millimetre sizes. build renders each raster at the printer's resolution and stores
 * the images with the ruler lengths. draw reads those stored values, so it needs a PdfRuler that
 * came from build.
 */
#include "render/pdf_ruler.h"

#include "render/pdf_images.h"
#include "render/pdf_symbol.h"
#include "render/ruler.h"

namespace kelm {

namespace {

// Converts millimetres to points, so the image is stretched to its physical size whatever its
// pixel count; 13 mm becomes about 36.85 pt.
void place(HPDF_Page page, HPDF_Image image, double leftMm, double bottomMm, double widthMm,
           double heightMm) {
  HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(leftMm * kPointsPerMm),
                      static_cast<HPDF_REAL>(bottomMm * kPointsPerMm),
                      static_cast<HPDF_REAL>(widthMm * kPointsPerMm),
                      static_cast<HPDF_REAL>(heightMm * kPointsPerMm));
}

}  // namespace

PdfRuler PdfRuler::build(PdfDocument& document, double horizontalMm, double verticalMm,
                         double dpi) {
  PdfRuler ruler;
  ruler.horizontalImage = PdfImages::gray(document, Ruler::horizontal(horizontalMm, dpi));
  ruler.verticalImage = PdfImages::gray(document, Ruler::vertical(verticalMm, dpi));
  ruler.vernierImage = PdfImages::gray(document, Ruler::vernier(dpi));
  ruler.horizontalMm = horizontalMm;
  ruler.verticalMm = verticalMm;
  return ruler;
}

void PdfRuler::draw(HPDF_Page page, double leftMm, double bottomMm, double rightMm,
                    double topMm) const {
  place(page, horizontalImage, leftMm, bottomMm, horizontalMm, thicknessMm);
  // Its top-right corner is at (right, top), so its left edge is right − thickness and its bottom
  // is top − length.
  place(page, verticalImage, rightMm - thicknessMm, topMm - verticalMm, thicknessMm, verticalMm);
  // The vernier fills the square in the bottom-right corner, with its bottom-right corner at
  // (right, bottom).
  place(page, vernierImage, rightMm - thicknessMm, bottomMm, thicknessMm, thicknessMm);
}

}  // namespace kelm
