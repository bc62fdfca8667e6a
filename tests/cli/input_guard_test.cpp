// Inputs an export may not destroy, lists that would be misread, files a project should not
// reach, and messages that say what they mean: each through the real binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::ChildOutcome;
using testing::runBinary;
using testing::TempDir;
using testing::writeText;
using testing::readText;

// These are the --set pairs that turn a run into a serial run reading the list at `list`. kelm()
// appends them after the command's own arguments.
std::vector<std::string> listRun(const std::string& list) {
  return {"--set", "workspace.mode=twoDSerial", "--set", "serialization.source=list", "--set",
          "serialization.listPath=" + list};
}

// `args` is taken by value, so appending `more` leaves the caller's vector unchanged.
ChildOutcome kelm(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
  args.insert(args.end(), more.begin(), more.end());
  return runBinary(KELM_BINARY, args);
}

// The list is produced by `serials` itself. The export is then aimed at it twice: once directly,
// and once through a symlink. Each attempt must exit 2, say "is the serial list", and leave the
// list byte for byte as before.
TEST(InputGuard, AnExportNeverWritesOverItsOwnSerialList) {
  const TempDir dir;
  const std::string list = (dir / "serials.csv").string();
  ASSERT_EQ(kelm({"serials", "--count", "100", "-o", list}).status, 0);
  const std::string before = readText(list);
  // The link has a different name and a .png extension. Refusing it needs the link's target
  // resolved, not just the path strings compared.
  std::filesystem::create_symlink(list, dir / "link.png");
  for (const std::string output : {list, (dir / "link.png").string()}) {
    SCOPED_TRACE(output);
    const ChildOutcome r = kelm({"export", "-o", output}, listRun(list));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is the serial list"), std::string::npos) << r.err;
    EXPECT_EQ(readText(list), before);
  }
}

// 30 serials at 10 per file make three parts, run-0001 to run-0003. Part 2 is linked to the
// project file and part 3 to the list. Each run must exit 2 naming the part, and run-0001.pdf must
// not appear, so the check happens before the first part is written.
TEST(InputGuard, ASplitRunsPartsNeverWriteThroughLinksOntoItsInputs) {
  const TempDir dir;
  const std::string list = (dir / "serials.csv").string();
  ASSERT_EQ(kelm({"serials", "--count", "30", "-o", list}).status, 0);
  const std::string project = (dir / "p.kelm").string();
  // Only the status of this call is checked. The project file's contents come from the next line.
  ASSERT_EQ(kelm({"project", "--set", "workspace.mode=twoDSerial"}).status, 0);
  writeText(project, kelm({"project"}, listRun(list)).out);
  const std::string projectBefore = readText(project);
  const std::string listBefore = readText(list);
  struct Case {
    std::string part;
    std::string target;
    std::string says;
  };
  for (const Case& c : {Case{"run-0002.pdf", project, "is the project file"},
                        Case{"run-0003.pdf", list, "is the serial list"}}) {
    SCOPED_TRACE(c.part);
    // create_symlink fails if the name already exists, so any entry left at that name is removed
    // first.
    std::filesystem::remove(dir / c.part);
    std::filesystem::create_symlink(c.target, dir / c.part);
    const ChildOutcome r =
        kelm({"export", project, "--per-file", "10", "-o", (dir / "run.pdf").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "run-0001.pdf"));
    // Removing the link means the next case sees only its own link.
    std::filesystem::remove(dir / c.part);
  }
  EXPECT_EQ(readText(project), projectBefore);
  EXPECT_EQ(readText(list), listBefore);
}

// A 16 MiB number is refused within a second of processor time, quoting 40 characters of it.
TEST(InputGuard, AHugeNumberInAProjectIsRefusedBrieflyAndQuickly) {
  const TempDir dir;
  writeText(dir / "n.kelm",
            R"({"format": "Kelm Project", "print": {"dpi": )" + std::string(16'000'000, '1') + "}}");
  // cpuSeconds limits the child to one second of processor time. A signal of 0 shows it was not
  // killed by that limit but exited on its own with status 2.
  const ChildOutcome r =
      runBinary(KELM_BINARY, {"size", (dir / "n.kelm").string()}, {.cpuSeconds = 1});
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 400);
  // The quote must be exactly 40 digits followed by an ellipsis, and the whole message must stay
  // under 300 bytes.
  EXPECT_NE(r.err.find("\"1111111111111111111111111111111111111111…\""), std::string::npos)
      << r.err;
}

TEST(InputGuard, ListsThatWouldBeMisreadAreRefusedNamingTheFile) {
  const TempDir dir;
  struct Case {
    std::string name;
    std::string path;
    std::string says;
  };
  writeText(dir / "semicolons.csv", "serial;lot;expiry\nA1;L1;270101\nA2;L1;270101\n");
  writeText(dir / "tabs.csv", "serial\tlot\nA1\tL1\n");
  writeText(dir / "empty.csv", "\n\n");
  const std::vector<Case> cases = {
      {"semicolons", (dir / "semicolons.csv").string(), "separates its columns with semicolons"},
      {"tabs", (dir / "tabs.csv").string(), "separates its columns with tabs"},
      {"blank lines only", (dir / "empty.csv").string(), "holds no serials"},
      // /proc states no size: it is read to its end, not taken for an empty list.
      {"a /proc file", "/proc/self/status", "line 1"},
  };
  // Every case must exit 1, carry its own phrase, and name the file by its file name alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildOutcome r = kelm({"size"}, listRun(c.path));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    const std::string name = std::filesystem::path(c.path).filename().string();
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
  }
}

TEST(InputGuard, ALongListPathKeepsItsFileNameInMessages) {
  const TempDir dir;
  const std::filesystem::path deep =
      dir / "a-folder-with-a-rather-long-name" / "and-another-one-below-it" / "third";
  std::filesystem::create_directories(deep);
  writeText(deep / "the-list.csv", "serial\n");
  const ChildOutcome r = kelm({"size"}, listRun((deep / "the-list.csv").string()));
  EXPECT_EQ(r.status, 1);
  // The name must come right before the closing quote, and an ellipsis must appear, so a long path
  // is shortened without losing its end.
  EXPECT_NE(r.err.find("the-list.csv\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("…"), std::string::npos) << r.err;
}

TEST(InputGuard, AProjectNamingAFileElsewhereIsWarnedOfAndNothingOfTheFileIsQuoted) {
  const TempDir dir;
  std::filesystem::create_directories(dir / "projects");
  // This line serves as a marker: if any of it shows up in stderr, the file's contents were
  // quoted.
  writeText(dir / "secret.txt", "root:x:0:0:root:/root:/bin/bash\n");
  const std::string project = (dir / "projects" / "p.kelm").string();
  // `project` prints a project holding the list path "../secret.txt" as given. Relative to
  // projects/, that path leads to the file one folder up.
  writeText(project, kelm({"project"}, listRun("../secret.txt")).out);
  const ChildOutcome r = kelm({"size", project});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("lies outside the project's folder"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("root:"), std::string::npos) << r.err;
}

TEST(InputGuard, MessagesSayWhatTheyMean) {
  // With a count of 1, the message must use the singular, "1 serial".
  const ChildOutcome one = kelm({"serials", "--count", "1", "--length", "12"});
  EXPECT_NE(one.err.find("1 serial of 12 digits"), std::string::npos) << one.err;
  // Two serials of 4 digits must be refused with status 2. The message must not contain the phrase
  // "more than 1 in 10,000".
  const ChildOutcome risky = kelm({"serials", "--count", "2", "--length", "4"});
  EXPECT_EQ(risky.status, 2);
  EXPECT_EQ(risky.err.find("more than 1 in 10,000"), std::string::npos) << risky.err;
  const ChildOutcome dpi = kelm({"size", "--set", "print.dpi=-1"});
  EXPECT_EQ(dpi.status, 1);
  EXPECT_NE(dpi.err.find("Resolution must be between 1 and 100000 DPI"), std::string::npos)
      << dpi.err;
  const TempDir dir;
  // A NUL in the lot of a QR Code design is the data's fault, not a GS1-128's.
  writeText(dir / "nul.kelm", R"({"format": "Kelm Project", "workspace": {"mode": "twoD"},
      "data": {"sgtinFormat": "elementString", "lot": "A\u0000B"}})");
  // The project is in twoD mode, so the message must name AI (10) and never mention GS1-128.
  const ChildOutcome nul = kelm({"size", (dir / "nul.kelm").string()});
  EXPECT_EQ(nul.status, 1);
  EXPECT_NE(nul.err.find("AI (10)"), std::string::npos) << nul.err;
  EXPECT_EQ(nul.err.find("GS1-128"), std::string::npos) << nul.err;
  writeText(dir / "bom.csv", "serial\nA1\n\xEF\xBB\xBF" "A2\n");
  const ChildOutcome bom = kelm({"size"}, listRun((dir / "bom.csv").string()));
  EXPECT_EQ(bom.status, 1);
  EXPECT_NE(bom.err.find("\\uFEFF"), std::string::npos) << bom.err;
}

}  // namespace
}  // namespace kelm
