// Messages keep their point: a long list path keeps the file's name, a list fault of the whole
// file names the file, and a GS1 refusal names the AI at fault, not a symbology not in use. Read from the
// real binary's standard error, as a user reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

using kelm::testing::TempDir;

TEST(Messages, ListFaultsNameTheFileByItsNameAndGs1FaultsTheFormatInUse) {
  TempDir dir;
  const std::filesystem::path deep = dir / std::string(60, 'd') / "folder";
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "empty-run.csv");
  std::ofstream(deep / "bad-run.csv") << "serial\nA 1\n";
  const std::string list = "serialization.source=list";
  struct Case {
    std::vector<std::string> sets;
    std::string says;
    std::string never;
  };
  const Case cases[] = {
      {{"workspace.mode=twoDSerial", list,
        "serialization.listPath=" + (deep / "empty-run.csv").string()},
       "folder/empty-run.csv\": the list holds no serials", ""},
      {{"workspace.mode=twoDSerial", list,
        "serialization.listPath=" + (deep / "bad-run.csv").string()},
       "folder/bad-run.csv\", line 2", ""},
      // A GS1 refusal names the AI at fault, never a symbology the workspace does not draw.
      {{"data.lot=ä"}, "AI (10) batch/lot: character 1", "GS1-128"},
      {{"data.lot=ä", "data.sgtinFormat=elementString"}, "AI (10) batch/lot", "GS1-128"},
      {{"data.lot=ä", "workspace.twoDSymbology=dataMatrix"}, "AI (10) batch/lot", "GS1-128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args{"size"};
    for (const std::string& set : c.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    const testing::ChildOutcome r = testing::runBinary(KELM_BINARY, args);
    EXPECT_EQ(r.status, kExitNothing) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (!c.never.empty()) EXPECT_EQ(r.err.find(c.never), std::string::npos) << r.err;
    // However long the path, the message quotes at most 40 of its characters and keeps its start.
    if (c.says.find(".csv") != std::string::npos) {
      EXPECT_NE(r.err.find("\"" + dir.path().string().substr(0, 8)), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("…"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace kelm::cli
