// Images for PDF pages: logos as the user gave them, rasters in DeviceGray.
#pragma once

#include <hpdf.h>

#include <QImage>
#include <optional>
#include <string_view>

#include "render/pdf_document.h"

namespace kelm {

class PdfImages {
 public:
  // A PNG is decoded and stored compressed, with its transparency as a compressed soft mask
  // (libharu would store such a PNG uncompressed); a JPEG goes in as it is. None for bytes that
  // are neither, or that do not decode.
  static std::optional<HPDF_Image> logo(PdfDocument& document, std::string_view bytes);

  // `image` as 8-bit DeviceGray, compressed: black stays a gray level, never RGB black.
  static HPDF_Image gray(PdfDocument& document, const QImage& image);

  // A white square of `sidePt` centred on (centreX, centreY) (points, y up), holding `image`
  // scaled to fit with its proportions kept, centred.
  static void drawLogo(HPDF_Page page, HPDF_Image image, double centreX, double centreY,
                       double sidePt);
};

}  // namespace kelm
