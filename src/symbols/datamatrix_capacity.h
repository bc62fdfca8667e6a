// The 24 square Data Matrix ECC 200 sizes of ISO/IEC 16022.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace kelm {

struct DmSize {
  int size;  // modules per side, finder and clock included
  int dataCodewords;
  int eccCodewords;

  // Byte encodation with a two-codeword header.
  int byteCapacity() const { return std::clamp(dataCodewords - 2, 1, dataCodewords); }
  bool operator==(const DmSize&) const = default;
};

struct DataMatrixCapacity {
  static const std::array<DmSize, 24>& sizes();
  // First size in ascending order whose byte capacity holds `byteCount`, or none.
  static std::optional<DmSize> minSizeForBytes(std::int64_t byteCount);
  // First size in ascending order with at least `codewords` data codewords, or none.
  static std::optional<DmSize> minSizeForCodewords(std::int64_t codewords);
};

}  // namespace kelm
