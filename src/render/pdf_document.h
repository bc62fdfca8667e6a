// One PDF document under construction with libharu: compression on, Title, Creator "Kelm" and the
// creation date set, the three standard fonts in WinAnsiEncoding, and the bytes at the end.
#pragma once

#include <hpdf.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "models/standard_fonts.h"

namespace kelm {

class PdfDocument {
 public:
  explicit PdfDocument(std::string_view title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  HPDF_Doc handle() const { return doc_; }

  // A new page of `widthPt` × `heightPt` points.
  HPDF_Page addPage(double widthPt, double heightPt);
  HPDF_Font font(PdfFont which) const { return fonts_[static_cast<std::size_t>(which)]; }
  // The widths libharu sets the font with.
  const GlyphWidths& widths(PdfFont which) const {
    return widths_[static_cast<std::size_t>(which)];
  }

  // Throws PdfError when libharu has reported an error since the document was made.
  void check() const;
  // Forgets a reported error that the caller has dealt with (a logo that did not decode).
  void clearError() {
    error_ = HPDF_OK;
    detail_ = HPDF_OK;
  }
  // The whole document. Throws PdfError.
  std::vector<unsigned char> save();

 private:
  static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self);

  HPDF_Doc doc_ = nullptr;
  HPDF_STATUS error_ = HPDF_OK;
  HPDF_STATUS detail_ = HPDF_OK;
  std::array<HPDF_Font, 3> fonts_{};
  std::array<GlyphWidths, 3> widths_{};
};

}  // namespace kelm
