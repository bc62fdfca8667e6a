// The modules of an encoded symbol: one row for 1D symbols, a square for 2D ones.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

struct ModuleMatrix {
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> dark;  // rows × columns, row by row; 1 for a dark module

  bool at(int row, int column) const {
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(column)] != 0;
  }
  bool operator==(const ModuleMatrix&) const = default;
};

// A run of equal modules within one row.
struct ModuleRun {
  int start = 0;
  int length = 0;
  bool dark = false;
};

// The runs of one row from left to right, light runs included.
std::vector<ModuleRun> rowRuns(const ModuleMatrix& matrix, int row);

}  // namespace kelm
