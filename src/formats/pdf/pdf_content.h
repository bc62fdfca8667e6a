// Page-description operators written as text, so that the symbols of a sheet can be prepared
// on several threads and handed to the page in order.
#pragma once

#include <hpdf.h>

#include <string>
#include <string_view>

#include <vector>

#include "render/dots/mono_font.h"
#include "symbols/barcode_elements.h"
#include "symbols/module_matrix.h"

namespace kelm {

// The user space a symbol is drawn in: layout units scaled by (sx, sy) from the symbol's top-left
// corner at (x, y), all in points with y upwards on the page.
struct PdfPlacement {
  double x = 0;
  double y = 0;
  double sx = 1;
  double sy = 1;
};

class PdfContent {
 public:
  // Decimals a coordinate is written with.
  static constexpr int kDecimals = 8;

  // A number with at most kDecimals decimals, without trailing zeros ("12", "0.5",
  // "0.35433071").
  static void appendNumber(std::string& out, double value);
  // Appends `ops` as path operators, each point at (left + x × scaleX, top + y × scaleY).
  static void appendPath(std::string& out, const std::vector<MonoFont::PathOp>& ops,
                         double scaleX, double scaleY, double left, double top);

  // The dark bars of `layout` in DeviceGray black, one rectangle per bar, under one
  // transformation and inside q … Q, so that nothing else on the page is affected.
  static std::string symbolBars(const BarcodeLayout& layout, const PdfPlacement& placement);

  // The dark modules of `modules` as one inline image mask in DeviceGray black, one image sample
  // a module, scaled by (sx, sy) from the symbol's top-left corner at (x, y). A sheet's symbols
  // take a fraction of the bytes their rectangles would, and print the same modules.
  static std::string symbolMask(const ModuleMatrix& modules, const PdfPlacement& placement);

  // "q 1 0 0 1 x y cm" … "Q" around `content`: moves a block prepared at the origin.
  static std::string translated(std::string_view content, double x, double y);

  // Appends `content` to the page's content stream. The page must be outside any text object or
  // path, and `content` must leave the graphics state as it found it (balanced q … Q).
  static void append(HPDF_Page page, std::string_view content);
};

}  // namespace kelm
