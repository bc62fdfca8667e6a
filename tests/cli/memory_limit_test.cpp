// Memory an export cannot have, through the real binary under an address-space limit: whatever
// runs short (a thread's stack, the print font, zlib, the list), the command says so in one line
// and exits 1, or finishes; it never aborts, never blames something else, and leaves no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::ChildLimits;
using testing::ChildOutcome;
using testing::runBinary;
using testing::TempDir;

// The files in `dir` besides the list: an output or a temporary left behind.
std::vector<std::string> leftBehind(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() != "list.csv") names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(MemoryLimit, ACommandShortOfMemorySaysSoInOneLine) {
#ifdef KELM_TEST_UNDER_ASAN
  GTEST_SKIP() << "a sanitizer build cannot run under an address-space limit";
#else
  const TempDir dir;
  std::string list = "serial\n";
  for (int i = 0; i < 200; ++i) list += "S" + std::to_string(10'000'000 + i) + "\n";
  testing::writeText(dir / "list.csv", list);
  const std::vector<std::string> run = {
      "--set", "workspace.mode=twoDSerial", "--set", "workspace.twoDSymbology=dataMatrix",
      "--set", "serialization.source=list", "--set",
      "serialization.listPath=" + (dir / "list.csv").string(), "--set", "print.dpi=203.2"};
  const std::string out = (dir / "run.zpl").string();
  struct Case {
    std::string command;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"export", {"export", "--set", "zpl.mode=graphic", "-o", out}},
      {"export", {"export", "--set", "zpl.mode=native", "-o", out}},
  };
  for (const Case& c : cases) {
    bool ranShort = false;
    for (std::size_t mib = 10; mib <= 24; mib += 2) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), run.begin(), run.end());
      SCOPED_TRACE(c.args.back() + " in " + std::to_string(mib) + " MiB");
      const ChildOutcome r = runBinary(KELM_BINARY, args, ChildLimits{.memoryMiB = mib});
      // Below the size of the program itself the loader refuses it: nothing of Kelm has run.
      if (r.status == 127 && r.err.find("error while loading shared libraries") != std::string::npos)
        continue;
      ASSERT_EQ(r.signal, 0) << r.err;
      if (r.status == 0) {
        std::filesystem::remove(out);
        continue;
      }
      ranShort = true;
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "kelm " + c.command + ": ran out of memory; nothing more was written\n");
      EXPECT_EQ(leftBehind(dir.path()), std::vector<std::string>{});
    }
    EXPECT_TRUE(ranShort) << c.args.back() << " never ran short of memory";
  }
#endif
}

}  // namespace
}  // namespace kelm
