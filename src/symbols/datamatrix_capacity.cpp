/*
 * Holds the square ECC 200 size table in ascending order. Both lookups scan it from the smallest
 * size and return the first one that fits.
 */
#include "symbols/datamatrix_capacity.h"

namespace kelm {

const std::array<DmSize, 24>& DataMatrixCapacity::sizes() {
  static constexpr std::array<DmSize, 24> kSizes{{
      {10, 3, 5},      {12, 5, 7},       {14, 8, 10},      {16, 12, 12},     {18, 18, 14},
      {20, 22, 18},    {22, 30, 20},     {24, 36, 24},     {26, 44, 28},     {32, 62, 36},
      {36, 86, 42},    {40, 114, 48},    {44, 144, 56},    {48, 174, 68},    {52, 204, 84},
      {64, 280, 112},  {72, 368, 144},   {80, 456, 192},   {88, 576, 224},   {96, 696, 272},
      {104, 816, 336}, {120, 1050, 408}, {132, 1304, 496}, {144, 1558, 620},
  }};
  return kSizes;
}

std::optional<DmSize> DataMatrixCapacity::minSizeForBytes(std::int64_t byteCount) {
  // The table ascends, so the first match is the smallest. For example, 20 bytes skip size 18
  // (capacity 16) and stop at size 20 (22 − 2 = 20).
  for (const DmSize& s : sizes()) {
    if (s.byteCapacity() >= byteCount) return s;
  }
  return std::nullopt;
}

std::optional<DmSize> DataMatrixCapacity::minSizeForCodewords(std::int64_t codewords) {
  for (const DmSize& s : sizes()) {
    if (s.dataCodewords >= codewords) return s;
  }
  return std::nullopt;
}

}  // namespace kelm
