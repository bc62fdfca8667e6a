/*
 * Checks parseSerialList, which reads either a plain list of serials or a CSV file whose header
 * names the serial column and further AI columns by word or by AI number. Each item records its
 * source line, its serial and its values in the order of the list's ais. Blank lines, a BOM, CRLF
 * endings and quoted fields are accepted. Any bad row, header or size throws SerialListError,
 * whose message begins with the line and, where it applies, the column. readSerialList does the
 * same for a file path.
 */
#include "labels/serial_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kelm {
namespace {

// A SerialList flattened into plain vectors, so a whole parsed list can be compared with the
// defaulted ==.
struct Rows {
  std::vector<std::string> ais;
  std::vector<SerialListItem> items;
  bool operator==(const Rows&) const = default;
};

Rows rowsOf(const SerialList& list) {
  Rows rows{list.ais, {}};
  for (std::size_t i = 0; i < list.size(); ++i) rows.items.push_back(list.item(i));
  return rows;
}

struct Accepted {
  std::string name;
  std::string bytes;
  Rows list;
};

TEST(SerialList, ReadsHeadersPlainListsBomsCrlfAndQuotedFields) {
  const std::vector<Accepted> cases = {
      {"plain list", "A1\nA2\nA3\n", {{}, {{1, "A1", {}}, {2, "A2", {}}, {3, "A3", {}}}}},
      {"no final line break", "A1\nA2", {{}, {{1, "A1", {}}, {2, "A2", {}}}}},
      {"BOM and CRLF", "\xEF\xBB\xBF" "A1\r\nA2\r\n", {{}, {{1, "A1", {}}, {2, "A2", {}}}}},
      {"blank lines passed over", "\nA1\n\r\nA2\n\n", {{}, {{2, "A1", {}}, {4, "A2", {}}}}},
      {"one-column header", "Serial\nA1\n", {{}, {{2, "A1", {}}}}},
      {"named columns", "serial,lot,expiry\nA1,L1,271231\nA2,L2,\n",
       {{"10", "17"}, {{2, "A1", {"L1", "271231"}}, {3, "A2", {"L2", ""}}}}},
      {"AI numbers, serial not first", "10,21,17,11\nL1,A1,271231,250101\n",
       {{"10", "17", "11"}, {{2, "A1", {"L1", "271231", "250101"}}}}},
      {"quoted commas and quotes", "serial,lot\n\"A,1\",\"L \"\"x\"\"\"\r\n\"A2\",L2\n",
       {{"10"}, {{2, "A,1", {"L \"x\""}}, {3, "A2", {"L2"}}}}},
      {"a quote inside a plain field", "A\"1\n", {{}, {{1, "A\"1", {}}}}},
      {"a first serial that reads like an AI", "21\n22\n", {{}, {{1, "21", {}}, {2, "22", {}}}}},
  };
  for (const Accepted& c : cases) {
    EXPECT_EQ(rowsOf(parseSerialList(c.bytes)), c.list) << c.name;
  }
}

struct Refused {
  std::string name;
  std::string bytes;
  std::string message;
};

TEST(SerialList, RefusesEachBadRowNamingItsLineAndColumn) {
  // Messages are checked as prefixes, so text that follows, such as a hint, is not fixed here.
  const std::vector<Refused> cases = {
      {"empty file", "", "the list holds no serials"},
      {"only a BOM and blank lines", "\xEF\xBB\xBF\r\n\n", "the list holds no serials"},
      {"header without rows", "serial,lot\n", "the list holds a header but no serials"},
      {"invalid UTF-8", "A1\nA2\nA\xC3\x28\n", "line 3: the text is not valid UTF-8"},
      {"invalid serial character", "serial,lot\nA1,L\nA 2,L\n",
       "line 3, column 1: \"A 2\": SGTIN serial cannot hold \" \""},
      {"serial too long", "lot,serial\nL,123456789012345678901\n",
       "line 2, column 2: \"123456789012345678901\": SGTIN serial must be at most 20 characters"},
      {"empty serial", "serial,lot\n,L\n", "line 2, column 1: \"\": SGTIN serial must not be empty"},
      {"duplicate serial", "A1\nA2\nA3\nA2\n", "line 4, column 1: the serial \"A2\" repeats line 2"},
      {"too many fields", "serial,lot\nA1,L\nA2,L,X\n",
       "line 3: the row has 3 fields, not 2 as the header names"},
      {"too few fields", "serial,lot\nA1\n", "line 2: the row has 1 fields, not 2"},
      {"commas in a plain list", "A1\nA,2\n", "line 2: the row has 2 fields, not 1; a list without"},
      {"unclosed quote", "A1\n\"A2\nA3\n", "line 2, column 1: the quoted field is never closed"},
      {"text after a quote", "\"A1\"x\n", "line 1, column 1: text follows the closing quotation"},
      {"unknown column", "serial,lott\nA1,L\n", "line 1, column 2: the header names no column \"lott\""},
      {"column twice", "serial,lot,10\nA1,L,L\n", "line 1, column 3: AI (10) has a column already, column 2"},
      {"no serial column", "lot,expiry\nL,271231\n", "line 1: the header names no serial column"},
  };
  for (const Refused& c : cases) {
    try {
      const SerialList list = parseSerialList(c.bytes);
      ADD_FAILURE() << c.name << ": accepted " << list.size() << " rows";
    } catch (const SerialListError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
    }
  }
}

TEST(SerialList, RefusesMoreThanAMillionRows) {
  std::string bytes;
  // Writes kMaxSerialListItems + 1 numeric lines, one more than allowed. The error names the first
  // line past the limit.
  for (std::size_t i = 0; i <= kMaxSerialListItems; ++i) bytes += std::to_string(i) + "\n";
  try {
    parseSerialList(bytes);
    ADD_FAILURE() << "accepted";
  } catch (const SerialListError& e) {
    EXPECT_EQ(e.line(), kMaxSerialListItems + 1);
  }
  // Cuts off the last line by keeping everything up to the newline before the final one, which
  // leaves exactly the maximum number of rows.
  bytes.resize(bytes.rfind('\n', bytes.size() - 2) + 1);
  EXPECT_EQ(parseSerialList(bytes).size(), kMaxSerialListItems);
}

// Rows with equal values share one value set. Sets are numbered in the order they first appear, so
// rows after 2000 return to set 0.
TEST(SerialList, RowsOfOneSetOfValuesShareThem) {
  std::string bytes = "serial,lot,expiry\n";
  for (int i = 0; i < 3000; ++i) {
    bytes += "S" + std::to_string(i) + (i < 1000 ? ",L1,271231\n" : i < 2000 ? ",L2,271231\n" : ",L1,271231\n");
  }
  const SerialList list = parseSerialList(bytes);
  ASSERT_EQ(list.size(), 3000u);
  ASSERT_EQ(list.valueSetCount(), 2u);
  EXPECT_EQ(list.values(0), (std::vector<std::string>{"L1", "271231"}));
  EXPECT_EQ(list.values(1), (std::vector<std::string>{"L2", "271231"}));
  EXPECT_EQ(list.valueSet(999), 0u);
  EXPECT_EQ(list.valueSet(1000), 1u);
  EXPECT_EQ(list.valueSet(2999), 0u);
  EXPECT_EQ(list.item(2999), (SerialListItem{3001, "S2999", {"L1", "271231"}}));
}

TEST(SerialList, ReadsOnlyRegularFiles) {
  const testing::TempDir dir;
  testing::writeText(dir / "list.csv", "serial\nA1\n");
  EXPECT_EQ(readSerialList(dir / "list.csv").size(), 1u);
  for (const auto& [path, reason] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {dir / "missing.csv", "No such file or directory"}, {dir.path(), "it is a directory"}}) {
    try {
      readSerialList(path);
      ADD_FAILURE() << path;
    } catch (const SerialListError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
      EXPECT_EQ(e.line(), 0u);
    }
  }
}

}  // namespace
}  // namespace kelm
