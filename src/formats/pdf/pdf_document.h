// One PDF document under construction with libharu: compression on, Title, Creator "Kelm" and the
// creation date set, the three standard fonts in WinAnsiEncoding, DejaVu Sans embedded for text
// beyond it, and the bytes at the end.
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

  // The Subject of the document's information (UTF-8; shown in PDFDocEncoding, where a
  // character it lacks becomes "?").
  void setSubject(std::string_view subject);

  // PDF readers take pages up to 200 inches on a side.
  static constexpr double kMaxPagePt = 14400;

  // A new page of `widthPt` × `heightPt` points. A side over kMaxPagePt throws PdfError, naming
  // the page's size, before anything is added.
  HPDF_Page addPage(double widthPt, double heightPt);
  // The embedded fonts are null until prepareText has loaded them.
  HPDF_Font font(PdfFont which) const { return fonts_[static_cast<std::size_t>(which)]; }
  // The standard fonts' advance widths.
  const GlyphWidths& widths(PdfFont which) const {
    return widths_[static_cast<std::size_t>(which)];
  }

  // Where DejaVu Sans and DejaVu Sans Bold are read from (fonts-dejavu-core).
  static constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kSansBoldPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Makes `utf8` showable. Text with a Windows-1252 form needs nothing; other text loads DejaVu
  // Sans and DejaVu Sans Bold once, embedded with only the glyphs drawn, and every character must
  // have a glyph in both: otherwise PdfError names the first that has none, so no caption ever
  // shows other text than its code holds. Loading is not safe across threads: prepare every text
  // before any is laid out on other threads.
  void prepareText(std::string_view utf8);
  bool hasEmbeddedFonts() const { return embedded_[0] != nullptr; }

  // The advance of one character in 1/1000 em: a Windows-1252 byte in a standard font, a UTF-8
  // sequence in an embedded one. Reads only tables, so it may run on any thread.
  double advance(PdfFont which, std::string_view character) const;
  // The advance of a whole text in `which`, in 1/1000 em.
  double textAdvance(PdfFont which, std::string_view text) const;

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
  std::array<HPDF_Font, 5> fonts_{};
  std::array<GlyphWidths, 3> widths_{};
  std::array<HPDF_FontDef, 2> embedded_{};  // sans, sans bold
};

}  // namespace kelm
