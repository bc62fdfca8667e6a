#include "verify/codeword_map.h"

#include <algorithm>
#include <array>

#include "symbols/datamatrix_capacity.h"
#include "symbols/qr_structure.h"

namespace kelm {
namespace {

// ISO/IEC 18004 table 9, by level (L, M, Q, H) and version (index 0 unused).
constexpr std::array<std::array<int, 41>, 4> kQrEccPerBlock{{
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};
constexpr std::array<std::array<int, 41>, 4> kQrBlocks{{
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Codewords kept back against misdecoding (ISO/IEC 18004 table 9, p).
int qrMisdecode(int version, QrEcLevel level) {
  if (version == 1) return level == QrEcLevel::low ? 3 : level == QrEcLevel::medium ? 2 : 1;
  if (version == 2 && level == QrEcLevel::low) return 2;
  if (version == 3 && level == QrEcLevel::low) return 1;
  return 0;
}

int dataMatrixBlocks(int side) {
  if (side <= 48) return 1;
  if (side == 52) return 2;
  if (side <= 96) return 4;
  if (side <= 120) return 6;
  if (side == 132) return 8;
  return 10;
}

// ECC 200 placement on the mapping matrix (the data regions without their finders and clocks).
class DataMatrixPlacement {
 public:
  DataMatrixPlacement(int rows, int columns)
      : rows_(rows), columns_(columns), at_(static_cast<std::size_t>(rows) * columns, 0) {}

  // Codeword numbers from 1 for every module of the mapping matrix; 0 for the fixed corner.
  const std::vector<int>& place() {
    int chr = 1;
    int row = 4;
    int col = 0;
    do {
      if (row == rows_ && col == 0) corner1(chr++);
      if (row == rows_ - 2 && col == 0 && columns_ % 4) corner2(chr++);
      if (row == rows_ - 2 && col == 0 && columns_ % 8 == 4) corner3(chr++);
      if (row == rows_ + 4 && col == 2 && !(columns_ % 8)) corner4(chr++);
      do {
        if (row < rows_ && col >= 0 && !get(row, col)) utah(row, col, chr++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < columns_);
      row += 1;
      col += 3;
      do {
        if (row >= 0 && col < columns_ && !get(row, col)) utah(row, col, chr++);
        row += 2;
        col -= 2;
      } while (row < rows_ && col >= 0);
      row += 3;
      col += 1;
    } while (row < rows_ || col < columns_);
    return at_;
  }

 private:
  int& get(int row, int col) { return at_[static_cast<std::size_t>(row) * columns_ + col]; }
  void module(int row, int col, int chr) {
    if (row < 0) {
      row += rows_;
      col += 4 - ((rows_ + 4) % 8);
    }
    if (col < 0) {
      col += columns_;
      row += 4 - ((columns_ + 4) % 8);
    }
    get(row, col) = chr;
  }
  void utah(int row, int col, int chr) {
    module(row - 2, col - 2, chr);
    module(row - 2, col - 1, chr);
    module(row - 1, col - 2, chr);
    module(row - 1, col - 1, chr);
    module(row - 1, col, chr);
    module(row, col - 2, chr);
    module(row, col - 1, chr);
    module(row, col, chr);
  }
  void corner1(int chr) {
    module(rows_ - 1, 0, chr); module(rows_ - 1, 1, chr); module(rows_ - 1, 2, chr);
    module(0, columns_ - 2, chr); module(0, columns_ - 1, chr); module(1, columns_ - 1, chr);
    module(2, columns_ - 1, chr); module(3, columns_ - 1, chr);
  }
  void corner2(int chr) {
    module(rows_ - 3, 0, chr); module(rows_ - 2, 0, chr); module(rows_ - 1, 0, chr);
    module(0, columns_ - 4, chr); module(0, columns_ - 3, chr); module(0, columns_ - 2, chr);
    module(0, columns_ - 1, chr); module(1, columns_ - 1, chr);
  }
  void corner3(int chr) {
    module(rows_ - 3, 0, chr); module(rows_ - 2, 0, chr); module(rows_ - 1, 0, chr);
    module(0, columns_ - 2, chr); module(0, columns_ - 1, chr); module(1, columns_ - 1, chr);
    module(2, columns_ - 1, chr); module(3, columns_ - 1, chr);
  }
  void corner4(int chr) {
    module(rows_ - 1, 0, chr); module(rows_ - 1, columns_ - 1, chr); module(0, columns_ - 3, chr);
    module(0, columns_ - 2, chr); module(0, columns_ - 1, chr); module(1, columns_ - 3, chr);
    module(1, columns_ - 2, chr); module(1, columns_ - 1, chr);
  }

  int rows_;
  int columns_;
  std::vector<int> at_;
};

}  // namespace

int qrEccPerBlock(int version, QrEcLevel level) { return kQrEccPerBlock[levelIndex(level)][version]; }
int qrBlocks(int version, QrEcLevel level) { return kQrBlocks[levelIndex(level)][version]; }

std::optional<CodewordMap> qrCodewordMap(int version, QrEcLevel level) {
  if (version < 1 || version > 40) return std::nullopt;
  const QrStructure structure(version);
  const int side = structure.size();
  const QrStructure::Box dark = structure.darkModule();
  const auto isFunction = [&](int r, int c) { return structure.isFunction(r, c) || dark.contains(r, c); };
  int dataModules = 0;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) dataModules += !isFunction(r, c);
  }
  const int total = dataModules / 8;
  CodewordMap map;
  map.side = side;
  map.codewordOf.assign(static_cast<std::size_t>(side) * side, -1);
  int bit = 0;
  for (int right = side - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    const bool upward = ((right + 1) & 2) == 0;
    for (int vertical = 0; vertical < side; ++vertical) {
      for (int j = 0; j < 2; ++j) {
        const int c = right - j;
        const int r = upward ? side - 1 - vertical : vertical;
        if (isFunction(r, c) || bit >= total * 8) continue;
        map.codewordOf[static_cast<std::size_t>(r) * side + c] = bit / 8;
        ++bit;
      }
    }
  }
  // Codewords are placed interleaved: the blocks' data codewords in turn (the short blocks have
  // one fewer), then their error-correction codewords in turn.
  const int blocks = qrBlocks(version, level);
  const int ecc = qrEccPerBlock(version, level);
  const int shortBlocks = blocks - total % blocks;
  const int shortLength = total / blocks;
  for (int i = 0; i <= shortLength; ++i) {
    for (int b = 0; b < blocks; ++b) {
      if (i == shortLength - ecc && b < shortBlocks) continue;
      map.blockOf.push_back(b);
    }
  }
  map.eccPerBlock.assign(static_cast<std::size_t>(blocks), ecc);
  map.misdecodeProtection.assign(static_cast<std::size_t>(blocks), qrMisdecode(version, level));
  return map;
}

std::optional<CodewordMap> dataMatrixCodewordMap(int side) {
  const auto& sizes = DataMatrixCapacity::sizes();
  const auto size = std::find_if(sizes.begin(), sizes.end(), [&](const DmSize& s) { return s.size == side; });
  if (size == sizes.end()) return std::nullopt;
  const int regions = side <= 26 ? 1 : side <= 52 ? 2 : side <= 104 ? 4 : 6;
  const int regionData = side / regions - 2;
  const int mapping = regionData * regions;
  DataMatrixPlacement placement(mapping, mapping);
  const std::vector<int>& placed = placement.place();
  CodewordMap map;
  map.side = side;
  map.codewordOf.assign(static_cast<std::size_t>(side) * side, -1);
  for (int r = 0; r < mapping; ++r) {
    for (int c = 0; c < mapping; ++c) {
      const int chr = placed[static_cast<std::size_t>(r) * mapping + c];
      if (chr <= 0) continue;
      const int row = r + 1 + 2 * (r / regionData);
      const int column = c + 1 + 2 * (c / regionData);
      map.codewordOf[static_cast<std::size_t>(row) * side + column] = chr - 1;
    }
  }
  const int total = size->dataCodewords + size->eccCodewords;
  const int blocks = dataMatrixBlocks(side);
  // Blocks interleave codeword by codeword, data first and error correction after.
  for (int i = 0; i < total; ++i) {
    map.blockOf.push_back(i < size->dataCodewords ? i % blocks : (i - size->dataCodewords) % blocks);
  }
  map.eccPerBlock.assign(static_cast<std::size_t>(blocks), size->eccCodewords / blocks);
  map.misdecodeProtection.assign(static_cast<std::size_t>(blocks), 0);
  return map;
}

}  // namespace kelm
