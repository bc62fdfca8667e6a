/*
 * Wraps one libharu document: the constructor sets the metadata and loads three standard fonts
 * with a table of their byte widths, pages are added on demand, and save() copies the finished
 * stream out. libharu reports errors through onError, which keeps only the first; check() turns a
 * stored error into PdfError, so each step that can fail is followed by it.
 */
#include "render/pdf_document.h"

#include <ctime>
#include <sstream>

#include "render/pdf_error.h"

namespace kelm {

namespace {

constexpr std::array<const char*, 3> kFontNames{"Helvetica", "Helvetica-Bold", "Courier"};

HPDF_Date nowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // Seconds are capped at 59 because tm_sec can be 60 on a leap second.
  return {utc.tm_year + 1900,
          utc.tm_mon + 1,
          utc.tm_mday,
          utc.tm_hour,
          utc.tm_min,
          std::min(utc.tm_sec, 59),
          'Z',
          0,
          0};
}

}  // namespace

PdfDocument::PdfDocument(std::string_view title) {
  doc_ = HPDF_New(&PdfDocument::onError, this);
  if (doc_ == nullptr) throw PdfError("The PDF writer could not start (out of memory).");
  HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
  const std::string titleText(title);
  HPDF_SetInfoAttr(doc_, HPDF_INFO_TITLE, titleText.c_str());
  HPDF_SetInfoAttr(doc_, HPDF_INFO_CREATOR, "Kelm");
  HPDF_SetInfoDateAttr(doc_, HPDF_INFO_CREATION_DATE, nowUtc());
  for (std::size_t i = 0; i < kFontNames.size(); ++i) {
    // Without WinAnsiEncoding libharu's default encoding garbles everything beyond ASCII.
    fonts_[i] = HPDF_GetFont(doc_, kFontNames[i], "WinAnsiEncoding");
    // A missing font has already been recorded by onError, so the loop stops and check() below
    // throws.
    if (fonts_[i] == nullptr) break;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<HPDF_BYTE>(code);
      // Each of the 256 single-byte codes is measured once, so later width lookups need no libharu
      // call.
      widths_[i][static_cast<std::size_t>(code)] = HPDF_Font_TextWidth(fonts_[i], &byte, 1).width;
    }
  }
  try {
    check();
  } catch (...) {
    // A throwing constructor runs no destructor, so the document is freed here before the error
    // propagates.
    HPDF_Free(doc_);
    throw;
  }
}

PdfDocument::~PdfDocument() {
  HPDF_Free(doc_);
}

HPDF_Page PdfDocument::addPage(double widthPt, double heightPt) {
  HPDF_Page page = HPDF_AddPage(doc_);
  if (page != nullptr) {
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(widthPt));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(heightPt));
  }
  check();
  return page;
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
  std::vector<unsigned char> bytes(HPDF_GetStreamSize(doc_));
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  // The stream is rewound so the read copies from its start; size comes back as the count actually
  // read.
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
