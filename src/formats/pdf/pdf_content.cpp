#include "formats/pdf/pdf_content.h"

#include <hpdf_pages.h>

#include <charconv>
#include <cmath>

#include "formats/pdf/pdf_error.h"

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
  // Eight decimals: a scale written to four (0.3543 for one dot at 203.2 DPI) moves the far edge
  // of a long symbol by a tenth of a dot; at eight every edge stays within a thousandth.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                           kDecimals).ptr;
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

std::string PdfContent::symbolMask(const ModuleMatrix& modules, const PdfPlacement& placement) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const int columns = modules.columns;
  const int rows = modules.rows;
  std::string out = "q\n0 g\n";
  // The image's unit square, placed so that its first row lies at the top.
  appendNumber(out, placement.sx * columns);
  out += " 0 0 ";
  appendNumber(out, placement.sy * rows);
  out += ' ';
  appendNumber(out, placement.x);
  out += ' ';
  appendNumber(out, placement.y - placement.sy * rows);
  out += " cm\nBI /W ";
  out += std::to_string(columns);
  out += " /H ";
  out += std::to_string(rows);
  // Hexadecimal keeps the data free of bytes a reader could take for the end of the image; the
  // page's deflate takes most of the doubling back.
  out += " /IM true /F /AHx ID\n";
  out.reserve(out.size() + static_cast<std::size_t>(rows) * ((columns + 7) / 8 * 2 + 1) + 16);
  for (int row = 0; row < rows; ++row) {
    for (int byteStart = 0; byteStart < columns; byteStart += 8) {
      // A sample of 0 paints: a dark module is a cleared bit, padding is set.
      unsigned bits = 0xFF;
      for (int bit = 0; bit < 8 && byteStart + bit < columns; ++bit) {
        const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                           static_cast<std::size_t>(byteStart + bit);
        if (modules.dark[index] != 0) bits &= ~(0x80u >> bit);
      }
      out += kHex[bits >> 4];
      out += kHex[bits & 0x0F];
    }
    out += '\n';
  }
  out += ">\nEI\nQ\n";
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

void PdfContent::appendPath(std::string& out, const std::vector<MonoFont::PathOp>& ops,
                            double scaleX, double scaleY, double left, double top) {
  const auto point = [&](double x, double y) {
    appendNumber(out, left + x * scaleX);
    out += ' ';
    appendNumber(out, top + y * scaleY);
    out += ' ';
  };
  for (const MonoFont::PathOp& op : ops) {
    switch (op.op) {
      case 'M':
        point(op.x[0], op.y[0]);
        out += "m\n";
        break;
      case 'L':
        point(op.x[0], op.y[0]);
        out += "l\n";
        break;
      case 'C':
        for (int k = 0; k < 3; ++k) point(op.x[k], op.y[k]);
        out += "c\n";
        break;
      default:
        out += "h\n";
    }
  }
}

}  // namespace kelm
