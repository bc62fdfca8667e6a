// The capacity tables against the reference tables in tests/data, which were cross-checked
// against three public sources.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "symbols/datamatrix_capacity.h"
#include "symbols/qr_capacity.h"

namespace kelm {
namespace {

// Reads every line of a file in the test data directory. A file that fails to open fails the
// current test but still returns an empty list, so the table tests then fail on their row counts.
std::vector<std::string> lines(const std::string& file) {
  std::ifstream in(std::string(KELM_TEST_DATA_DIR) + "/" + file);
  EXPECT_TRUE(in) << file;
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

TEST(QrCapacity, WholeTableMatchesTheReference) {
  // The groups capture the version and its side in modules, then the four numbers after the second
  // bar. The four numbers between the bars are matched but not kept. Header and other lines do not
  // match and are skipped.
  const std::regex row(
      R"(^\s*(\d+)\s+(\d+)\s+\d+ \|\s+\d+\s+\d+\s+\d+\s+\d+ \|\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*$)");
  int rows = 0;
  for (const auto& line : lines("qr_tables.txt")) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const int version = std::stoi(m[1]);
    EXPECT_EQ(QrCapacity::modules(version), std::stoi(m[2]));
    // Each level reads the column at 3 plus its index, so the order of levelIndex must follow the
    // order of the table's columns.
    for (QrEcLevel level : EnumValues<QrEcLevel>::all) {
      EXPECT_EQ(QrCapacity::byteCapacity(version, level), std::stoi(m[3 + levelIndex(level)]))
          << "version " << version << " level " << label(level);
    }
    ++rows;
  }
  // One matched row per version, 1 to 40, so no row slipped past the pattern.
  EXPECT_EQ(rows, 40);
}

TEST(QrCapacity, VersionBoundaries) {
  // At low, 17 bytes still fit version 1 and 18 need version 2. At high, 7 and 8 mark the same
  // step. 2953 and 1273 are version 40's limits, and one byte more fits no version.
  EXPECT_EQ(QrCapacity::minVersionForBytes(0, QrEcLevel::low), 1);
  EXPECT_EQ(QrCapacity::minVersionForBytes(17, QrEcLevel::low), 1);
  EXPECT_EQ(QrCapacity::minVersionForBytes(18, QrEcLevel::low), 2);
  EXPECT_EQ(QrCapacity::minVersionForBytes(2953, QrEcLevel::low), 40);
  EXPECT_EQ(QrCapacity::minVersionForBytes(2954, QrEcLevel::low), std::nullopt);
  EXPECT_EQ(QrCapacity::minVersionForBytes(7, QrEcLevel::high), 1);
  EXPECT_EQ(QrCapacity::minVersionForBytes(8, QrEcLevel::high), 2);
  EXPECT_EQ(QrCapacity::minVersionForBytes(1273, QrEcLevel::high), 40);
  EXPECT_EQ(QrCapacity::minVersionForBytes(1274, QrEcLevel::high), std::nullopt);
  EXPECT_EQ(QrCapacity::minVersionForBytes(44, QrEcLevel::medium), 4);
  // 0 and -3 lie below the range and 41 above it. A call that returns instead of throwing is
  // marked by ADD_FAILURE.
  for (int bad : {0, 41, -3}) {
    try {
      QrCapacity::byteCapacity(bad, QrEcLevel::low);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("version"), std::string::npos);
    }
  }
}

TEST(DataMatrixCapacity, WholeTableMatchesTheReference) {
  // The two sides of the symbol are captured, and checked to be equal, then the two numbers after
  // the bar.
  const std::regex row(
      R"(^\s*\d+\s+(\d+)x(\d+)\s+\d+x\d+\s+\d+\s+\d+x\d+ \|\s+(\d+)\s+(\d+)\s.*$)");
  std::vector<DmSize> reference;
  for (const auto& line : lines("dm_table.txt")) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      EXPECT_EQ(m[1], m[2]);
      reference.push_back({std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[4])});
    }
  }
  // std::equal is given no end for sizes(), so it reads as many entries from sizes() as there are
  // reference rows.
  ASSERT_EQ(reference.size(), 24u);
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), DataMatrixCapacity::sizes().begin()));
}

TEST(DataMatrixCapacity, SizeBoundaries) {
  // Even 0 bytes gets the smallest size, 10, which holds 1 byte. So 2 bytes move up to 12, which
  // holds 3. 1556 bytes fill 144, and 1557 fit no size.
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(0)->size, 10);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(1)->size, 10);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(1)->byteCapacity(), 1);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(2)->size, 12);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(2)->byteCapacity(), 3);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(1556)->size, 144);
  EXPECT_EQ(DataMatrixCapacity::minSizeForBytes(1557), std::nullopt);
}

}  // namespace
}  // namespace kelm
