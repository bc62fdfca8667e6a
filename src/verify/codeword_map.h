// Which codeword each module of a QR Code or Data Matrix carries, through the symbology's own
// placement (QR's two-column zig-zag around the function patterns; Data Matrix ECC 200's diagonal
// placement in its data regions), and which Reed–Solomon block each codeword belongs to.
#pragma once

#include <optional>
#include <vector>

#include "models/symbology.h"

namespace kelm {

struct CodewordMap {
  int side = 0;
  std::vector<int> codewordOf;   // side × side, row by row; -1 for function modules and remainder
  std::vector<int> blockOf;      // by codeword in placement order
  std::vector<int> eccPerBlock;  // error-correction codewords of each block
  // Codewords of each block kept back against misdecoding (small QR versions).
  std::vector<int> misdecodeProtection;
  int codewords() const { return static_cast<int>(blockOf.size()); }
  bool isFunction(int row, int column) const { return codewordOf[static_cast<std::size_t>(row) * side + column] < 0; }
};

// `version` 1–40; none outside.
std::optional<CodewordMap> qrCodewordMap(int version, QrEcLevel level);
// A square ECC 200 side (10–144); none for any other.
std::optional<CodewordMap> dataMatrixCodewordMap(int side);

// QR's Reed–Solomon structure: error-correction codewords a block and the number of blocks.
int qrEccPerBlock(int version, QrEcLevel level);
int qrBlocks(int version, QrEcLevel level);

}  // namespace kelm
