// The codeword maps hold each symbology's own numbers: QR's block table gives the byte
// capacities Kelm's sizing uses, and every codeword of a Data Matrix owns exactly eight modules.
#include <gtest/gtest.h>

#include "symbols/datamatrix_capacity.h"
#include "symbols/qr_capacity.h"
#include "verify/codeword_map.h"

namespace kelm {
namespace {

TEST(CodewordMap, QrBlocksGiveTheByteCapacityOfEveryVersionAndLevel) {
  for (int version = 1; version <= 40; ++version) {
    for (QrEcLevel level : {QrEcLevel::low, QrEcLevel::medium, QrEcLevel::quartile, QrEcLevel::high}) {
      const auto map = qrCodewordMap(version, level);
      ASSERT_TRUE(map);
      const int data = map->codewords() - qrBlocks(version, level) * qrEccPerBlock(version, level);
      // Byte mode: 4 bits of mode, 8 or 16 bits of count.
      const int countBits = version <= 9 ? 8 : 16;
      EXPECT_EQ((data * 8 - 4 - countBits) / 8, QrCapacity::byteCapacity(version, level))
          << "version " << version << " level " << levelIndex(level);
    }
  }
}

TEST(CodewordMap, EveryCodewordOwnsEightModules) {
  for (const DmSize& size : DataMatrixCapacity::sizes()) {
    const auto map = dataMatrixCodewordMap(size.size);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->codewords(), size.dataCodewords + size.eccCodewords);
    std::vector<int> modules(static_cast<std::size_t>(map->codewords()), 0);
    for (int c : map->codewordOf) {
      if (c >= 0) ++modules[static_cast<std::size_t>(c)];
    }
    for (int c = 0; c < map->codewords(); ++c) EXPECT_EQ(modules[c], 8) << size.size << " codeword " << c;
  }
  for (int version : {1, 7, 40}) {
    const auto map = qrCodewordMap(version, QrEcLevel::high);
    std::vector<int> modules(static_cast<std::size_t>(map->codewords()), 0);
    for (int c : map->codewordOf) {
      if (c >= 0) ++modules[static_cast<std::size_t>(c)];
    }
    for (int c = 0; c < map->codewords(); ++c) EXPECT_EQ(modules[c], 8) << version << " codeword " << c;
  }
}

}  // namespace
}  // namespace kelm
