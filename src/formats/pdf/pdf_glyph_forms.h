// Caption glyphs on a PDF with many captions: each character's outline is written once per
// document as a form and every caption places it, so a sheet of thousands of captions does not
// repeat the same curves thousands of times.
#pragma once

#include <hpdf.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/caption_outline.h"
#include "render/dots/mono_font.h"
#include "formats/pdf/pdf_document.h"

namespace kelm {

class PdfGlyphForms {
 public:
  using Key = std::pair<char32_t, bool>;  // character, bold

  // The resource name a glyph's form has on every page ("G41", "G41b" for bold).
  static std::string name(const Key& key);

  // `glyphs` (pens and baselines in the box's unit, y down, a unit being `pointsPerUnit`
  // points) drawn in DeviceGray black by their forms at `fontSize` units to the em, in points
  // from the origin (y up). Adds each drawn glyph to `used`. Needs no document, so that cells
  // can be prepared on several threads.
  static std::string placements(const std::vector<CaptionOutline::Glyph>& glyphs, double fontSize,
                                double pointsPerUnit, std::set<Key>& used);

  PdfGlyphForms(PdfDocument& document, const MonoFont& font)
      : document_(document), font_(font) {}

  // Makes the glyph's form on first use in the document and lists it among the page's resources.
  void use(HPDF_Page page, const Key& key);

 private:
  HPDF_Dict form(const Key& key);

  PdfDocument& document_;
  const MonoFont& font_;
  std::map<Key, HPDF_Dict> forms_;
  HPDF_Page page_ = nullptr;
  std::set<Key> onPage_;
};

}  // namespace kelm
