// The same design and data exported twice under one SOURCE_DATE_EPOCH give the same bytes, the
// date pdfinfo reads is that epoch's, and a wrong value fails the export without a file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "exit_codes.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

namespace fs = std::filesystem;
using kelm::testing::ChildOutcome;
using kelm::testing::ChildSetup;
using kelm::testing::commandOutput;
using kelm::testing::quoted;
using kelm::testing::readText;
using kelm::testing::runBinary;
using kelm::testing::TempDir;

// Runs the real binary's export with each setting as a --set pair and the output after -o, adding
// SOURCE_DATE_EPOCH to the child's environment alone.
ChildOutcome exportWithEpoch(const std::string& epoch, const std::vector<std::string>& sets,
                             const fs::path& out) {
  std::vector<std::string> args{"export"};
  for (const std::string& set : sets) {
    args.push_back("--set");
    args.push_back(set);
  }
  args.push_back("-o");
  args.push_back(out.string());
  ChildSetup setup;
  setup.environment.push_back("SOURCE_DATE_EPOCH=" + epoch);
  return runBinary(KELM_BINARY, args, {}, {}, setup);
}

TEST(ReproduciblePdf, SameEpochGivesIdenticalFilesDatedByIt) {
  const TempDir dir;
  // Three layouts: the default single code, a sheet of 40 serials and a raw-text Code 128, so the
  // check covers more than one page layout.
  const std::vector<std::vector<std::string>> designs = {
      {},                                                        // one code with rulers
      {"workspace.mode=twoDSerial", "serialization.count=40"},  // a sheet
      {"workspace.mode=oneD", "workspace.oneDSymbology=code128", "data.kind=rawText",
       "data.rawText=KELM-0001"},
  };
  for (std::size_t i = 0; i < designs.size(); ++i) {
    // Each design writes to its own pair of names, so no comparison reads a file left by an
    // earlier design.
    const fs::path first = dir.path() / ("first" + std::to_string(i) + ".pdf");
    const fs::path second = dir.path() / ("second" + std::to_string(i) + ".pdf");
    const ChildOutcome made = exportWithEpoch("1700000000", designs[i], first);
    ASSERT_EQ(made.status, kExitOk) << made.err;
    // A second later: only the epoch can make the dates agree.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const ChildOutcome again = exportWithEpoch("1700000000", designs[i], second);
    ASSERT_EQ(again.status, kExitOk) << again.err;
    // The files are compared byte for byte, so anything taken from the wall clock would show as a
    // difference.
    EXPECT_EQ(readText(first), readText(second)) << "design " << i;
    // TZ=UTC makes pdfinfo print the epoch's date in UTC, so the expected text holds on a host in
    // any time zone.
    const std::string info = commandOutput("TZ=UTC pdfinfo " + quoted(first));
    EXPECT_NE(info.find("Tue Nov 14 22:13:20 2023"), std::string::npos) << info;
  }
}

TEST(ReproduciblePdf, WrongEpochFailsInOneLineWithoutAFile) {
  const TempDir dir;
  const fs::path out = dir.path() / "code.pdf";
  // A value that is not a whole number must fail before anything is written: status kExitNothing,
  // exactly one line on standard error, and no PDF at the output path.
  const ChildOutcome r = exportWithEpoch("last tuesday", {}, out);
  EXPECT_EQ(r.status, kExitNothing);
  EXPECT_EQ(r.err,
            "kelm export: SOURCE_DATE_EPOCH is 'last tuesday', not a whole number of seconds "
            "since 1970 (up to the year 9999).\n");
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace kelm::cli
