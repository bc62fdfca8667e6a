// CSV fields a spreadsheet would run as a formula (or whose leading tab or carriage return it would
// eat) are written as text, and one rule reads every field back exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/serial_log_csv.h"

namespace kelm {
namespace {

// The reader the README describes: unquote as CSV does, then drop the first ' of a field that
// begins with one.
std::string readBack(const std::string& field) {
  std::string text = field;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
    for (std::size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1))
      text.erase(at, 1);
  }
  if (!text.empty() && text.front() == '\'') text.erase(0, 1);
  return text;
}

TEST(CsvField, FormulasAreWrittenAsTextAndReadBackExactly) {
  struct Case {
    std::string value;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"=1+2", "\"'=1+2\""},          // a GS1-valid serial
      {"-3+4", "\"'-3+4\""},          // a GS1-valid serial
      {"+491234", "\"'+491234\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tTAB", "\"'\tTAB\""},
      {"\rCR", "\"'\rCR\""},
      {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"'quoted", "\"''quoted\""},  // a leading ' of its own is kept through the rule
      {"A=1", "A=1"},               // only the first character matters
      {"12-34", "12-34"},
      {"", ""},
      {"a,b", "\"a,b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(csvField(c.value), c.written);
    EXPECT_EQ(readBack(csvField(c.value)), c.value);
  }
}

}  // namespace
}  // namespace kelm
