// The print-calibration rulers of a PDF page, drawn as vectors: every tick at its exact position
// whatever the printer's resolution, the labels in Courier.
#pragma once

#include <hpdf.h>

#include "formats/pdf/pdf_document.h"
#include "render/ruler_layout.h"

namespace kelm {

class PdfRuler {
 public:
  static constexpr double kThicknessMm = kRulerBandMm;

  // Rulers of the given lengths for pages of `document`, which must outlive it.
  PdfRuler(const PdfDocument& document, double horizontalMm, double verticalMm);

  double horizontalMm() const { return horizontalMm_; }
  double verticalMm() const { return verticalMm_; }

  // The horizontal ruler with its bottom-left corner at (left, bottom), the vertical ruler with
  // its top-right corner at (right, top), the vernier with its bottom-right corner at
  // (right, bottom); millimetres from the page's bottom-left corner.
  void draw(HPDF_Page page, double leftMm, double bottomMm, double rightMm, double topMm) const;

  // For a ruler drawn once into a content stream that later pages share: registers on `page` the
  // font that stream names, under the name it had where the stream was drawn (first on an empty
  // page). Call on each later page before anything else is drawn on it.
  void registerFontFirst(HPDF_Page page) const;

  // Courier's measurements at the labels' size, as the layout needs them.
  static RulerFont font();

 private:
  const PdfDocument& document_;
  double horizontalMm_;
  double verticalMm_;
  RulerDrawing horizontal_;
  RulerDrawing vertical_;
  RulerDrawing vernier_;
};

}  // namespace kelm
