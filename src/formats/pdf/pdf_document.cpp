/*
 * Wraps one libharu document. The constructor sets compression, title, creator and creation date,
 * then loads three standard fonts with the width of every byte. prepareText embeds two TrueType
 * faces the first time text falls outside Windows-1252. advance and textAdvance measure text in
 * either kind of font, and save serializes the whole document to bytes. libharu reports failures
 * through onError, which keeps only the first; check turns that stored error into a PdfError, so
 * callers call check after libharu calls.
 */
#include "formats/pdf/pdf_document.h"

#include <hpdf_doc.h>
#include <hpdf_fontdef.h>

#include <ctime>
#include <filesystem>
#include <sstream>

#include "models/number_format.h"
#include "models/cp1252.h"
#include "models/text_layout.h"
#include "formats/pdf/pdf_date.h"
#include "formats/pdf/pdf_error.h"

namespace kelm {

namespace {

// Their order gives the indexes of fonts_ and widths_ in the constructor.
constexpr std::array<const char*, 3> kFontNames{"Helvetica", "Helvetica-Bold", "Courier"};

// "U+6F22": how a message names a character without relying on it being shown.
std::string codePointName(char32_t c) {
  char name[16];
  // %04X pads to at least four digits; a code point above U+FFFF gets five or six, as in U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// `utf8` in PDFDocEncoding, which the document's information strings are read in: ASCII and
// Latin-1 as they are, the en dash as 0x85.
std::string pdfDocText(std::string_view utf8) {
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, at);
    // For example "A–B" becomes A, 0x85, B, while a tab or U+6F22 becomes "?".
    if (c == U'\u2013') {
      text += '\x85';
    } else if ((c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF)) {
      text += static_cast<char>(c);
    } else {
      text += '?';
    }
  }
  return text;
}

}  // namespace

PdfDocument::PdfDocument(std::string_view title) {
  // Read first: a wrong SOURCE_DATE_EPOCH fails before libharu holds anything.
  const HPDF_Date created = pdfDate(documentTime());
  doc_ = HPDF_New(&PdfDocument::onError, this);
  if (doc_ == nullptr) throw PdfError("The PDF writer could not start (out of memory).");
  HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(doc_, HPDF_INFO_TITLE, pdfDocText(title).c_str());
  HPDF_SetInfoAttr(doc_, HPDF_INFO_CREATOR, "Kelm");
  HPDF_SetInfoDateAttr(doc_, HPDF_INFO_CREATION_DATE, created);
  for (std::size_t i = 0; i < kFontNames.size(); ++i) {  // the standard fonts
    // Without WinAnsiEncoding libharu's default encoding garbles everything beyond ASCII.
    fonts_[i] = HPDF_GetFont(doc_, kFontNames[i], "WinAnsiEncoding");
    // A font libharu cannot give stops the loading; the error it recorded is thrown by check
    // below.
    if (fonts_[i] == nullptr) break;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<HPDF_BYTE>(code);
      // Each byte's width is kept so that measuring standard-font text needs no libharu call.
      widths_[i][static_cast<std::size_t>(code)] = HPDF_Font_TextWidth(fonts_[i], &byte, 1).width;
    }
  }
  // A constructor that throws runs no destructor, so doc_ is freed here by hand.
  try {
    check();
  } catch (...) {
    HPDF_Free(doc_);
    throw;
  }
}

void PdfDocument::setSubject(std::string_view subject) {
  HPDF_SetInfoAttr(doc_, HPDF_INFO_SUBJECT, pdfDocText(subject).c_str());
}

PdfDocument::~PdfDocument() {
  HPDF_Free(doc_);
}

HPDF_Page PdfDocument::addPage(double widthPt, double heightPt) {
  // Written as a negated bound so that a NaN width or height is refused too.
  if (!(widthPt <= kMaxPagePt && heightPt <= kMaxPagePt)) {
    constexpr double kPointsPerMm = 72 / 25.4;
    throw PdfError("The page would be " + fixedDecimal(widthPt / kPointsPerMm, 1) + " × " +
                   fixedDecimal(heightPt / kPointsPerMm, 1) + " mm; a PDF page is at most " +
                   fixedDecimal(kMaxPagePt / kPointsPerMm, 0) + " mm (200 in) on a side.");
  }
  HPDF_Page page = HPDF_AddPage(doc_);
  // A null page leaves the error libharu recorded for check to throw.
  if (page != nullptr) {
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(widthPt));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(heightPt));
  }
  check();
  return page;
}

void PdfDocument::prepareText(std::string_view utf8) {
  // Text that fits Windows-1252 is set in the standard fonts, so nothing is embedded.
  if (fitsCp1252(utf8)) return;
  if (!hasEmbeddedFonts()) {
    // Both files are checked before either is loaded, so a missing second file leaves the document
    // unchanged.
    for (const char* path : {kSansPath, kSansBoldPath}) {
      if (!std::filesystem::is_regular_file(path)) {
        throw PdfError("Text beyond Windows-1252 needs the font " + std::string(path) +
                       ", which is not installed (package fonts-dejavu-core).");
      }
    }
    // UTF encodings must be enabled before HPDF_GetFont can be asked for "UTF-8".
    HPDF_UseUTFEncodings(doc_);
    const std::array<const char*, 2> paths{kSansPath, kSansBoldPath};
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // HPDF_TRUE embeds the font in the file.
      const char* name = HPDF_LoadTTFontFromFile(doc_, paths[i], HPDF_TRUE);
      check();
      // The loaded faces replace the sans and sansBold slots; embedded_[0] holds the regular face
      // and embedded_[1] the bold.
      const auto slot = static_cast<std::size_t>(i == 0 ? PdfFont::sans : PdfFont::sansBold);
      fonts_[slot] = HPDF_GetFont(doc_, name, "UTF-8");
      check();
      embedded_[i] = HPDF_GetFontDef(doc_, name);
      if (embedded_[i] == nullptr)
        throw PdfError("The PDF writer lost the font " + std::string(name));
    }
  }
  // Every remaining code point must have a glyph in both embedded faces, so that either face can
  // set the text.
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t c = nextCodePoint(utf8, at);
    // Controls are shown as a space or "?", as in the standard fonts.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) continue;
    // libharu maps only the Basic Multilingual Plane to glyphs.
    bool shown = c <= 0xFFFF;
    for (HPDF_FontDef def : embedded_) {
      // Glyph id 0 is the TrueType missing glyph, so it counts as not shown.
      if (shown) shown = HPDF_TTFontDef_GetGlyphid(def, static_cast<HPDF_UINT16>(c)) != 0;
    }
    if (!shown) {
      throw PdfError("The PDF text cannot show \"" + std::string(utf8.substr(start, at - start)) +
                     "\" (" + codePointName(c) +
                     "): DejaVu Sans, the font embedded for text beyond Windows-1252, has no "
                     "glyph for it.");
    }
  }
}


double PdfDocument::advance(PdfFont which, std::string_view character) const {
  if (character.empty()) return 0;
  // A standard font is single-byte, so only the first byte's stored width is used.
  if (!isEmbedded(which)) return widths(which)[static_cast<unsigned char>(character.front())];
  std::size_t at = 0;
  const char32_t c = nextCodePoint(character, at);
  const HPDF_FontDef def = embedded_[which == PdfFont::sans ? 0 : 1];
  // Before the fonts are embedded, or for a code point beyond U+FFFF, the width is 0.
  if (def == nullptr || c > 0xFFFF) return 0;
  // Glyph lookups only read the font's tables; libharu marks glyphs as used when text is drawn.
  const HPDF_UINT16 glyph = HPDF_TTFontDef_GetGlyphid(def, static_cast<HPDF_UINT16>(c));
  return HPDF_TTFontDef_GetGidWidth(def, glyph);
}

double PdfDocument::textAdvance(PdfFont which, std::string_view text) const {
  double total = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Stepping by TextLayout's character length hands advance one whole character at a time.
    const std::size_t length = TextLayout::characterLength(which, text, at);
    total += advance(which, text.substr(at, length));
    at += length;
  }
  return total;
}

void PdfDocument::check() const {
  if (error_ == HPDF_OK) return;
  std::ostringstream message;
  message << "The PDF writer failed (libharu error 0x" << std::hex << std::uppercase << error_
          << std::dec << ", detail " << detail_ << ").";
  throw PdfError(message.str());
}

std::vector<unsigned char> PdfDocument::save() {
  check();
  HPDF_SaveToStream(doc_);
  check();
  // The buffer is sized from the stream; size then shrinks to the bytes actually read.
  std::vector<unsigned char> bytes(HPDF_GetStreamSize(doc_));
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  // Rewinds the stream so that the read starts at its first byte.
  HPDF_ResetStream(doc_);
  HPDF_ReadFromStream(doc_, bytes.data(), &size);
  bytes.resize(size);
  // Reading to the end reports HPDF_STREAM_EOF; only a real failure counts.
  if (error_ == HPDF_STREAM_EOF) clearError();
  check();
  return bytes;
}

void PdfDocument::onError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
  auto* document = static_cast<PdfDocument*>(self);
  // The first error is the cause; later ones follow from it.
  if (document->error_ != HPDF_OK) return;
  document->error_ = error;
  document->detail_ = detail;
}

}  // namespace kelm
