// Geometry of 2D symbols: row by row from the top, one bar per run of equal modules.
#pragma once

#include "symbols/barcode_elements.h"
#include "symbols/module_matrix.h"

namespace kelm {

class MatrixLayout {
 public:
  static BarcodeLayout layout(const ModuleMatrix& modules, double width, double height);
};

}  // namespace kelm
