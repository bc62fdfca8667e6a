// Geometry of 2D symbols: row by row from the top, one bar per run of equal modules.
#pragma once

#include "render/barcode_elements.h"
#include "render/module_matrix.h"

namespace kelm {

class MatrixLayout {
 public:
  static BarcodeLayout layout(const ModuleMatrix& modules, double width, double height);
};

}  // namespace kelm
