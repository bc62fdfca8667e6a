/*
 * Writes each caption glyph's outline once per document as a Form XObject and places it on pages
 * by resource name. placements turns a caption's glyphs into content text without touching the
 * document and records the keys it used. use, called on the thread that owns the document, builds
 * the form through form on first request and caches it in forms_. It then lists the form among the
 * page's XObject resources once per page, tracking the current page in page_ and the keys already
 * listed there in onPage_.
 */
#include "formats/pdf/pdf_glyph_forms.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>

#include <algorithm>
#include <cstdio>

#include "formats/pdf/pdf_content.h"
#include "formats/pdf/pdf_error.h"

namespace kelm {

namespace {

// Any libharu step here that returns null or an error status becomes a PdfError.
void require(bool ok) {
  if (!ok) throw PdfError("The PDF writer could not add a caption glyph (out of memory).");
}

// The outline in ems, y up, filled non-zero, as a form's content.
std::string outlineContent(const std::vector<MonoFont::PathOp>& ops) {
  std::string out;
  // Scale 1 and no offset keep the form in ems; placements scales each use by the font size.
  PdfContent::appendPath(out, ops, 1, 1, 0, 0);
  return out + "f\n";
}

// The page's XObject resources, shared with the ones libharu lists images in.
HPDF_Dict pageXObjects(HPDF_Page page) {
  // Reaches into libharu's page attributes. When no image has made the XObject dictionary yet, one
  // is created under the page's Resources and stored in the attributes, so images drawn later are
  // listed in the same dictionary.
  auto* attributes = static_cast<HPDF_PageAttr>(page->attr);
  if (attributes->xobjects == nullptr) {
    auto resources = static_cast<HPDF_Dict>(
        HPDF_Page_GetInheritableItem(page, "Resources", HPDF_OCLASS_DICT));
    require(resources != nullptr);
    HPDF_Dict xobjects = HPDF_Dict_New(page->mmgr);
    require(xobjects != nullptr);
    require(HPDF_Dict_Add(resources, "XObject", xobjects) == HPDF_OK);
    attributes->xobjects = xobjects;
  }
  return attributes->xobjects;
}

}  // namespace

std::string PdfGlyphForms::name(const Key& key) {
  char buffer[16];
  // The code point in hex, with "b" for bold: 'A' bold gives "G41b". The longest name, "G" plus
  // eight hex digits plus "b", fits the buffer.
  std::snprintf(buffer, sizeof buffer, "G%X%s", static_cast<unsigned>(key.first),
                key.second ? "b" : "");
  return buffer;
}

std::string PdfGlyphForms::placements(const std::vector<CaptionOutline::Glyph>& glyphs,
                                      double fontSize, double pointsPerUnit,
                                      std::set<Key>& used) {
  std::string out;
  // For example, fontSize 10 units at 0.5 pt per unit gives 5 pt per em, so a one-em form is drawn
  // 5 pt tall.
  const double scale = fontSize * pointsPerUnit;
  for (const CaptionOutline::Glyph& glyph : glyphs) {
    if (glyph.character == U' ') continue;  // nothing to fill
    const Key key{glyph.character, glyph.bold};
    used.insert(key);
    // Each glyph's cm sits inside its own q/Q, so the next glyph starts again from the caller's
    // matrix.
    out += "q ";
    PdfContent::appendNumber(out, scale);
    out += " 0 0 ";
    PdfContent::appendNumber(out, scale);
    out += ' ';
    PdfContent::appendNumber(out, glyph.pen * pointsPerUnit);
    out += ' ';
    // Negated because baselines grow downwards and PDF y grows upwards: a baseline of 20 units at
    // 0.5 pt per unit lands at y = -10.
    PdfContent::appendNumber(out, -glyph.baseline * pointsPerUnit);
    out += " cm /" + name(key) + " Do Q\n";
  }
  // An empty list, or one of only spaces, yields no content, not even the colour setting.
  if (out.empty()) return out;
  // "0 g" sets a black fill, and the outer q/Q keeps it from reaching later drawing.
  return "q 0 g\n" + out + "Q\n";
}

HPDF_Dict PdfGlyphForms::form(const Key& key) {
  // One form per key for the document's lifetime.
  if (const auto found = forms_.find(key); found != forms_.end()) return found->second;
  const std::vector<MonoFont::PathOp> ops = font_.outline(key.first, key.second);
  HPDF_Doc doc = document_.handle();
  HPDF_Dict form = HPDF_DictStream_New(doc->mmgr, doc->xref);
  require(form != nullptr);
  // A box the outline lies within, a little wider so that no edge of it is clipped.
  HPDF_Box box{0, 0, 0, 0};
  // A glyph with no outline keeps a zero box.
  if (!ops.empty()) {
    double left = ops.front().x[0], right = left, bottom = ops.front().y[0], top = bottom;
    for (const MonoFont::PathOp& op : ops) {
      // 'C' carries two control points and an end point, 'Z' carries none, and the others carry
      // one. Counting the control points gives a box that still encloses each curve, since a
      // Bézier curve lies within its control points' hull.
      const int points = op.op == 'C' ? 3 : op.op == 'Z' ? 0 : 1;
      for (int k = 0; k < points; ++k) {
        left = std::min(left, op.x[k]);
        right = std::max(right, op.x[k]);
        bottom = std::min(bottom, op.y[k]);
        top = std::max(top, op.y[k]);
      }
    }
    // In ems: at a 10 pt font size this is 0.5 pt on each side.
    constexpr double kSlack = 0.05;
    box = {static_cast<HPDF_REAL>(left - kSlack), static_cast<HPDF_REAL>(bottom - kSlack),
           static_cast<HPDF_REAL>(right + kSlack), static_cast<HPDF_REAL>(top + kSlack)};
  }
  require(HPDF_Dict_AddName(form, "Type", "XObject") == HPDF_OK);
  require(HPDF_Dict_AddName(form, "Subtype", "Form") == HPDF_OK);
  HPDF_Array bbox = HPDF_Box_Array_New(doc->mmgr, box);
  require(bbox != nullptr);
  require(HPDF_Dict_Add(form, "BBox", bbox) == HPDF_OK);
  // libharu deflates the stream when the document is saved.
  form->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
  const std::string content = outlineContent(ops);
  require(HPDF_Stream_Write(form->stream, reinterpret_cast<const HPDF_BYTE*>(content.data()),
                            static_cast<HPDF_UINT>(content.size())) == HPDF_OK);
  forms_.emplace(key, form);
  return form;
}

void PdfGlyphForms::use(HPDF_Page page, const Key& key) {
  if (page != page_) {
    page_ = page;
    onPage_.clear();
  }
  // Already listed on this page, so nothing is added.
  if (!onPage_.insert(key).second) return;
  require(HPDF_Dict_Add(pageXObjects(page), name(key).c_str(), form(key)) == HPDF_OK);
}

}  // namespace kelm
