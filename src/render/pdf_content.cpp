#include "render/pdf_content.h"

#include <hpdf_pages.h>

#include <charconv>
#include <cmath>

#include "render/pdf_error.h"

namespace kelm {

void PdfContent::appendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) throw PdfError("A drawing coordinate is not a finite number.");
  // Integers are the common case (module positions): written directly.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    out.append(buffer, end.ptr);
    return;
  }
  char buffer[48];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
  while (end[-1] == '0')
    --end;
  if (end[-1] == '.') --end;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  if (text == "-0") text = "0";
  out.append(text);
}

std::string PdfContent::symbolBars(const BarcodeLayout& layout, const PdfPlacement& placement) {
  std::string out;
  out.reserve(16 * layout.bars.size() + 64);
  // Black as a gray level, never as RGB: a print shop would separate RGB black into all four
  // inks, and the bars' edges would blur with the plates' registration.
  out += "q\n0 g\n";
  appendNumber(out, placement.sx);
  out += " 0 0 ";
  appendNumber(out, -placement.sy);
  out += ' ';
  appendNumber(out, placement.x);
  out += ' ';
  appendNumber(out, placement.y);
  out += " cm\n";
  for (const BarElement& bar : layout.bars) {
    if (!bar.black) continue;
    appendNumber(out, bar.left);
    out += ' ';
    appendNumber(out, bar.top);
    out += ' ';
    appendNumber(out, bar.width);
    out += ' ';
    appendNumber(out, bar.height);
    out += " re\n";
  }
  // Bars never overlap, so one fill of all the rectangles paints each once.
  out += "f\nQ\n";
  return out;
}

std::string PdfContent::translated(std::string_view content, double x, double y) {
  std::string out = "q\n1 0 0 1 ";
  appendNumber(out, x);
  out += ' ';
  appendNumber(out, y);
  out += " cm\n";
  out += content;
  out += "Q\n";
  return out;
}

void PdfContent::append(HPDF_Page page, std::string_view content) {
  // libharu writes its own operators to this stream in the same way; it keeps no state about
  // what lies between a balanced q and Q.
  auto* attributes = static_cast<HPDF_PageAttr>(page->attr);
  if (attributes->gmode != HPDF_GMODE_PAGE_DESCRIPTION) {
    throw PdfError("Page content was added inside a text object or a path.");
  }
  if (HPDF_Stream_Write(attributes->stream, reinterpret_cast<const HPDF_BYTE*>(content.data()),
                        static_cast<HPDF_UINT>(content.size())) != HPDF_OK) {
    throw PdfError("The PDF writer could not add page content (out of memory).");
  }
}

}  // namespace kelm
