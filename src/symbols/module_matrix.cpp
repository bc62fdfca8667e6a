/*
 * Splits one matrix row into maximal runs of equal modules, left to right, covering every column
 * once.
 */
#include "symbols/module_matrix.h"

namespace kelm {

std::vector<ModuleRun> rowRuns(const ModuleMatrix& matrix, int row) {
  std::vector<ModuleRun> runs;
  int start = 0;
  while (start < matrix.columns) {
    const bool dark = matrix.at(row, start);
    int end = start + 1;
    // Row 1,1,0 yields {0,2,dark} then {2,1,light}; a row of zero columns yields no runs.
    while (end < matrix.columns && matrix.at(row, end) == dark)
      ++end;
    runs.push_back({start, end - start, dark});
    start = end;
  }
  return runs;
}

}  // namespace kelm
