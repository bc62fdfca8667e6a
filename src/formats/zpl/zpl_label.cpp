/*
 * Frames ZPL labels: it maps a DPI to dots per millimetre, checks a label's size, and writes the
 * ^XA header and ^XZ end. It turns a bitmap into a one-field label: graphicLabel finds the ink's
 * box with inkBox unless a box is given. inkField then crops that box to whole bytes that stay
 * within the label's width and places it with ^FO as a graphicField.
 */
#include "formats/zpl/zpl_label.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "models/number_format.h"

namespace kelm::zpl {
namespace {

// This pairs a DPI a printer is sold at with its whole dots per millimetre.
struct Resolution {
  double dpi;
  int dotsPerMm;
};
// Each resolution as printers are sold (152, 203, 300, 600 DPI) and as the dots per millimetre
// give it exactly.
constexpr std::array<Resolution, 6> kResolutions{{{152.0, 6},
                                                  {152.4, 6},
                                                  {203.0, 8},
                                                  {203.2, 8},
                                                  {300.0, 12},
                                                  {600.0, 24}}};

}  // namespace

// Only a near-exact match counts, so 203.1 fails. The message shows whole values plainly (250) and
// others with two decimals (203.50), and calls a NaN or infinity "that".
int dotsPerMm(double dpi) {
  for (const Resolution& r : kResolutions) {
    if (std::abs(dpi - r.dpi) < 1e-9) return r.dotsPerMm;
  }
  throw ZplError("a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, 12 or 24 dots/mm); " +
                 (std::isfinite(dpi) ? fixedDecimal(dpi, dpi == std::floor(dpi) ? 0 : 2)
                                     : std::string("that")) +
                 " DPI is none of them");
}

// An oversize width is reported before an oversize height, and both before a size below one dot.
void checkLabelSize(std::int64_t width, std::int64_t height) {
  if (width > kMaxLabelDots) {
    throw ZplError("the label is " + std::to_string(width) +
                   " dots wide; a ZPL label (^PW) is at most 32000 dots wide");
  }
  if (height > kMaxLabelDots) {
    throw ZplError("the label is " + std::to_string(height) +
                   " dots long; a ZPL label (^LL) is at most 32000 dots long");
  }
  if (width < 1 || height < 1) throw ZplError("the label has no size in dots");
}

std::string labelStart(std::int64_t width, std::int64_t height) {
  checkLabelSize(width, height);
  // A 400×300 label opens "^XA^PW400^LL300^LH0,0^CI28".
  return "^XA^PW" + std::to_string(width) + "^LL" + std::to_string(height) + "^LH0,0^CI28\n";
}

std::string labelEnd() {
  return "^XZ\n";
}

std::string graphicLabel(const MonoBitmap& bitmap) {
  Deflater deflater;
  return graphicLabel(bitmap, deflater);
}

// Rows are found exactly, while columns round out to whole bytes and the right edge is capped at
// the width. In a 20-dot bitmap with ink only at dot 13 of row 4, the box spans dots 8 to 16 and
// rows 4 to 5.
DotRect inkBox(const MonoBitmap& bitmap) {
  const int rowBytes = bitmap.bytesPerRow();
  int top = bitmap.height;
  int bottom = 0;
  int firstByte = rowBytes;
  int lastByte = -1;
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* row = bitmap.row(y);
    // Most rows are white: eight bytes at a time settle them before any byte is looked at twice.
    std::uint64_t ink = 0;
    int i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + i, sizeof word);
      ink |= word;
    }
    for (; i < rowBytes; ++i) ink |= row[i];
    if (ink == 0) continue;
    // The row has ink, so both scans stop inside it.
    int first = 0;
    while (row[first] == 0) ++first;
    int last = rowBytes - 1;
    while (row[last] == 0) --last;
    top = std::min(top, y);
    bottom = y + 1;
    firstByte = std::min(firstByte, first);
    lastByte = std::max(lastByte, last);
  }
  // With no inked row, bottom stays 0 and the box is empty.
  if (bottom <= top) return {};
  return {8 * firstByte, top, std::min(8 * (lastByte + 1), bitmap.width), bottom};
}

std::string graphicLabel(const MonoBitmap& bitmap, Deflater& deflater) {
  return graphicLabel(bitmap, deflater, inkBox(bitmap));
}

std::string graphicLabel(const MonoBitmap& bitmap, Deflater& deflater, const DotRect& ink) {
  std::string label = labelStart(bitmap.width, bitmap.height);
  const std::string field = inkField(bitmap, deflater, ink, 0);
  if (!field.empty()) label += field + "\n";
  return label + labelEnd();
}

std::string inkField(const MonoBitmap& bitmap, Deflater& deflater, const DotRect& ink,
                     std::int64_t top) {
  // The box is clamped to the bitmap first, so a larger box from drawing cannot read outside it.
  const int first = std::max(ink.top, 0);
  const int bottom = std::min(ink.bottom, bitmap.height);
  const int left = std::max(ink.left, 0);
  const int right = std::min(ink.right, bitmap.width);
  if (ink.isEmpty() || bottom <= first || right <= left) return {};
  // A field is whole bytes wide. It starts on the ink's byte when it fits the label from there;
  // otherwise it ends at the label's edge (or starts at the ink), so that no field reaches past
  // ^PW.
  int x = left / 8 * 8;
  int bytes = (right - x + 7) / 8;
  if (x + 8 * bytes > bitmap.width) {
    bytes = (right - left + 7) / 8;
    // The recursion uses the exact box. If that box is no narrower, the next call finds the same
    // box and throws, so it stops.
    if (8 * bytes > bitmap.width) {
      // A box found while drawing may be larger than the ink; the ink itself may fit.
      const DotRect exact = inkBox(bitmap);
      if (exact.left > left || exact.right < right) return inkField(bitmap, deflater, exact, top);
      throw ZplError("the ink is " + std::to_string(right - left) + " dots wide; a graphic " +
                     "field of whole bytes (" + std::to_string(8 * bytes) + " dots) cannot " +
                     "fit the " + std::to_string(bitmap.width) + "-dot label");
    }
    x = std::min(bitmap.width - 8 * bytes, left);
  }
  // The copy is whole bytes wide and holds only the ink's rows.
  MonoBitmap inked = MonoBitmap::blank(8 * bytes, bottom - first);
  const int firstByte = x / 8;
  const int shift = x % 8;
  const int rowBytes = bitmap.bytesPerRow();
  for (int y = first; y < bottom; ++y) {
    const std::uint8_t* from = bitmap.row(y);
    std::uint8_t* to = inked.row(y - first);
    // A byte-aligned start copies the row bytes as they are.
    if (shift == 0) {
      std::copy_n(from + firstByte, bytes, to);
      continue;
    }
    // Each output byte joins the low bits of one source byte with the high bits of the next,
    // reading past the row's end as white. With shift 4, 0xAB and 0xCD give 0xBC.
    for (int i = 0; i < bytes; ++i) {
      const int at = firstByte + i;
      const unsigned high = at < rowBytes ? from[at] : 0u;
      const unsigned low = at + 1 < rowBytes ? from[at + 1] : 0u;
      to[i] = static_cast<std::uint8_t>(((high << shift) | (low >> (8 - shift))) & 0xFF);
    }
  }
  // x is already in label dots. The rows move down by top plus the first inked row.
  return "^FO" + std::to_string(x) + "," + std::to_string(top + first) +
         graphicField(inked, deflater);
}

}  // namespace kelm::zpl
