#include "symbols/qr_structure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace kelm {
namespace {

// Table 2 of the reference tables: "  7 | 6, 22, 38   (patterns: 6)".
std::map<int, std::vector<int>> referenceAlignCenters() {
  std::ifstream file(KELM_TEST_DATA_DIR "/qr_tables.txt");
  std::map<int, std::vector<int>> table;
  std::string line;
  bool inTable = false;
  const std::regex row(R"(^\s*(\d+)\s*\|\s*([-0-9, ]*?)\s*\(patterns)");
  while (std::getline(file, line)) {
    if (line.rfind("TABLE 2", 0) == 0) inTable = true;
    std::smatch match;
    if (!inTable || !std::regex_search(line, match, row)) continue;
    std::vector<int> centres;
    std::stringstream list(match[2].str());
    for (std::string item; std::getline(list, item, ',');) {
      if (item.find_first_of("0123456789") != std::string::npos) centres.push_back(std::stoi(item));
    }
    table[std::stoi(match[1].str())] = centres;
  }
  return table;
}

TEST(QrStructure, AlignmentCentresMatchTheStandardForEveryVersion) {
  const auto reference = referenceAlignCenters();
  ASSERT_EQ(reference.size(), 40u);
  for (int version = 1; version <= 40; ++version) {
    const QrStructure structure(version);
    EXPECT_EQ(structure.size(), 4 * version + 17);
    EXPECT_EQ(structure.alignCenters(), reference.at(version)) << "version " << version;
    if (version > 1) {
      EXPECT_EQ(structure.alignCenters().back(), structure.size() - 7);
    }
  }
}

TEST(QrStructure, RejectsVersionsOutsideOneToForty) {
  EXPECT_THROW(QrStructure(0), std::out_of_range);
  EXPECT_THROW(QrStructure(41), std::out_of_range);
}

struct ModuleCase {
  int version;
  int row;
  int column;
  bool function;
};

TEST(QrStructure, TellsFunctionModulesFromDataModules) {
  const ModuleCase cases[] = {
      // Version 1: finders with separators, timing, format strips.
      {1, 0, 0, true},
      {1, 7, 7, true},
      {1, 0, 13, true},
      {1, 13, 0, true},
      {1, 6, 10, true},
      {1, 10, 6, true},
      {1, 8, 5, true},
      {1, 8, 13, true},
      {1, 14, 8, true},
      // The dark module beside the lower format strip is not part of it.
      {1, 13, 8, false},
      {1, 9, 9, false},
      {1, 8, 12, false},
      {1, 12, 8, false},
      // Version 6: no version blocks; one alignment pattern at (34, 34).
      {6, 0, 30, false},
      {6, 30, 0, false},
      {6, 34, 34, true},
      {6, 32, 36, true},
      {6, 31, 34, false},
      // Version 7: version blocks and six alignment patterns.
      {7, 0, 34, true},
      {7, 5, 36, true},
      {7, 6, 33, true},
      {7, 5, 33, false},
      {7, 0, 33, false},
      {7, 0, 37, true},
      {7, 34, 0, true},
      {7, 36, 5, true},
      {7, 37, 0, true},
      {7, 33, 0, false},
  };
  for (const ModuleCase& c : cases) {
    EXPECT_EQ(QrStructure(c.version).isFunction(c.row, c.column), c.function)
        << "version " << c.version << " (" << c.row << ", " << c.column << ")";
  }
  // The always-dark module is named on its own: masks leave it alone too.
  EXPECT_TRUE(QrStructure(1).darkModule().contains(13, 8));
  EXPECT_TRUE(QrStructure(7).darkModule().contains(37, 8));
}

TEST(QrStructure, Version7HasSixAlignmentPatterns) {
  const QrStructure structure(7);
  const std::pair<int, int> patterns[] = {{22, 6}, {6, 22}, {22, 22}, {22, 38}, {38, 22}, {38, 38}};
  for (const auto& [rc, cc] : patterns) {
    for (int r = rc - 2; r <= rc + 2; ++r) {
      for (int c = cc - 2; c <= cc + 2; ++c)
        EXPECT_TRUE(structure.isFunction(r, c)) << r << "," << c;
    }
  }
  // Just outside the pattern at (22, 22), clear of timing and other patterns.
  EXPECT_FALSE(structure.isFunction(19, 22));
  EXPECT_FALSE(structure.isFunction(22, 25));
  // No alignment patterns where the finders stand: around (6, 38) and (38, 6) the modules
  // outside finders, format and version blocks are data.
  EXPECT_FALSE(structure.isFunction(8, 36));
  EXPECT_FALSE(structure.isFunction(36, 8));
}

}  // namespace
}  // namespace kelm
