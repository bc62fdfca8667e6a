// The frame of every ZPL label Kelm writes: the print resolutions a ZPL printer has, ZPL's bound
// on a label's size, and the commands that open and close a label of a given size in dots.
#pragma once

#include <cstdint>
#include <string>

#include "formats/zpl/mono_bitmap.h"
#include "formats/zpl/zpl_code.h"
#include "render/dots/dot_band.h"

namespace kelm::zpl {

// ^PW and ^LL take at most this many dots.
inline constexpr std::int64_t kMaxLabelDots = 32000;

// The dots per millimetre of a ZPL printer printing at `dpi`: 6, 8, 12 or 24 (152, 203.2, 300 and
// 600 DPI; 152.4 and 203 are read as 152 and 203.2). Throws ZplError naming the resolutions a ZPL
// printer has for any other.
int dotsPerMm(double dpi);

// Throws ZplError when a width × height label (in dots) is beyond ^PW and ^LL.
void checkLabelSize(std::int64_t width, std::int64_t height);

// "^XA^PW{width}^LL{height}^LH0,0^CI28": a label of that size, its home at the top left, text in
// UTF-8. Checks the size first (checkLabelSize).
std::string labelStart(std::int64_t width, std::int64_t height);
// "^XZ" and a line break.
std::string labelEnd();

// One label of the bitmap's size holding its dots as a graphic field. Only the box of whole bytes
// that has ink is sent, placed with ^FO where it lies: the white around a code is the label's own
// and costs neither bytes nor the printer's time. A label without ink has no field.
std::string graphicLabel(const MonoBitmap& bitmap);
std::string graphicLabel(const MonoBitmap& bitmap, Deflater& deflater);

// `ink` is a box of dots holding all the bitmap's ink (empty when it has none): one found while
// drawing may be larger than the ink, never smaller.
// The smallest box, found by reading the bitmap.
DotRect inkBox(const MonoBitmap& bitmap);
// graphicLabel with the ink's box already known.
std::string graphicLabel(const MonoBitmap& bitmap, Deflater& deflater, const DotRect& ink);
// The graphic field (^FO and ^GFA) drawing `ink` of `bitmap` where it lies, its rows moved `top`
// dots down the label; empty without ink. Whole bytes wide and never past the bitmap's width.
std::string inkField(const MonoBitmap& bitmap, Deflater& deflater, const DotRect& ink,
                     std::int64_t top);

}  // namespace kelm::zpl
