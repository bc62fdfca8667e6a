// Logos on PDF pages, as the user gave them.
#pragma once

#include <hpdf.h>

#include <optional>
#include <string_view>

#include "formats/pdf/pdf_document.h"

namespace kelm {

class PdfImages {
 public:
  // A PNG is decoded and stored compressed, with its transparency as a compressed soft mask
  // (libharu would store such a PNG uncompressed); a JPEG goes in as it is. None for bytes that
  // are neither, or that do not decode.
  static std::optional<HPDF_Image> logo(PdfDocument& document, std::string_view bytes);

  // A white square of `sidePt` centred on (centreX, centreY) (points, y up), holding `image`
  // scaled to fit with its proportions kept, centred.
  static void drawLogo(HPDF_Page page, HPDF_Image image, double centreX, double centreY,
                       double sidePt);
};

}  // namespace kelm
