/*
 * Scales a module matrix to width × height and emits one bar per run in each row, light runs
 * included.
 */
#include "symbols/matrix_layout.h"

namespace kelm {

BarcodeLayout MatrixLayout::layout(const ModuleMatrix& modules, double width, double height) {
  BarcodeLayout layout;
  layout.moduleCount = modules.columns;
  const double moduleWidth = width / modules.columns;
  const double moduleHeight = height / modules.rows;
  for (int row = 0; row < modules.rows; ++row) {
    for (const ModuleRun& run : rowRuns(modules, row)) {
      // Each module is width / columns wide; at 4 per module, a run at column 3 of length 2 spans
      // x 12 to 20.
      layout.bars.push_back({run.start * moduleWidth, row * moduleHeight, run.length * moduleWidth,
                             moduleHeight, run.dark});
    }
  }
  return layout;
}

}  // namespace kelm
