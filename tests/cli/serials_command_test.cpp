/*
 * Runs the `serials` command through runKelm and through the real binary, and checks what it
 * produces and what it refuses. Accepted runs must print the requested number of distinct serials,
 * each of the requested length and alphabet, and state the chance of guessing one on stderr. With
 * -o the serials go to the file and nothing else is created. Refused runs must exit 2 with a
 * single line of stderr and leave an existing output file as it was. linesOf turns stdout or a
 * file's text into one string per serial for these checks.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/run_kelm.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::Outcome;
using testing::runKelm;

// Splits on '\n' with getline, so a trailing newline adds no empty last entry and empty text gives
// an empty vector.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SerialsCommand, WritesDistinctSerialsAndStatesTheChanceOfGuessing) {
  const Outcome r = runKelm({"serials", "--count", "500", "--length", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> serials = linesOf(r.out);
  ASSERT_EQ(serials.size(), 500u);
  // Building a set drops duplicates, so a size of 500 shows that all 500 serials differ.
  EXPECT_EQ(std::set<std::string>(serials.begin(), serials.end()).size(), 500u);
  for (const std::string& s : serials) {
    ASSERT_EQ(s.size(), 10u);
    // npos means no character falls outside the decimal digits, which is what a run without
    // --alphabet gives here.
    ASSERT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
  }
  // The chance follows from the space and the count: 10 digits give 10^10 serials, and 10^10 / 500
  // = 20,000,000.
  EXPECT_EQ(r.err,
            "kelm serials: 500 serials of 10 digits; chance of guessing a valid serial: 1 in "
            "20,000,000\n");
  // A second run with the same arguments must print other serials, so they do not follow from the
  // arguments alone.
  EXPECT_NE(runKelm({"serials", "--count", "500", "--length", "10"}).out, r.out);
}

TEST(SerialsCommand, WritesTheFileWholeThroughTheRealBinary) {
  const testing::TempDir dir;
  const std::string path = (dir / "serials.txt").string();
  const testing::ChildOutcome r = testing::runBinary(
      KELM_BINARY, {"serials", "--count", "1000", "--alphabet", "alnum", "--length", "8", "-o",
                    path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Only serials.txt may exist afterwards: no other file is left beside it.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"serials.txt"});
  const std::vector<std::string> serials = linesOf(testing::readText(path));
  ASSERT_EQ(serials.size(), 1000u);
  EXPECT_EQ(serials.front().size(), 8u);
}

TEST(SerialsCommand, RefusesGuessableOrUnusableRunsWritingNothing) {
  const testing::TempDir dir;
  const std::string path = (dir / "serials.txt").string();
  // The file is filled first so that every refused run below can be shown to leave it untouched.
  testing::writeText(path, "kept\n");
  struct Case {
    std::vector<std::string> args;
    std::string messagePart;
  };
  // Worked number for the first case: 8 digits give 10^8 serials, and 10^8 / 20,000 = 5,000, which
  // is below the 10,000 required, so the run is refused.
  const std::vector<Case> cases = {
      {{"--count", "20000", "--length", "8"}, "1 in 5,000, above the most allowed, 1 in 10,000"},
      {{"--count", "10", "--length", "21"}, "1 to 20 characters"},
      {{"--count", "0"}, "count must be 1 to 1,000,000"},
      {{"--count", "2000000", "--length", "20"}, "count must be 1 to 1,000,000"},
      {{"--count", "ten"}, "--count takes a whole number"},
      {{"--count", "-5"}, "--count takes a whole number"},
      {{"--count", "10", "--alphabet", "hex"}, "--alphabet is digits or alnum"},
      {{"--length", "10"}, "--count N is required"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"serials"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Every case names the pre-filled file, so a refusal that wrote anyway would change its "kept"
    // text.
    args.insert(args.end(), {"-o", path});
    const Outcome r = runKelm(args);
    EXPECT_EQ(r.status, 2) << c.messagePart;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
    // The first newline must be the last character, so each refusal is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_EQ(testing::readText(path), "kept\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"serials.txt"});
  // A directory is not replaced.
  const Outcome toDir = runKelm({"serials", "--count", "5", "-o", dir.path().string()});
  // A path that cannot be written fails with 1, not the 2 of the usage refusals above.
  EXPECT_EQ(toDir.status, 1);
  EXPECT_NE(toDir.err.find("cannot write"), std::string::npos) << toDir.err;
}

}  // namespace
}  // namespace kelm
