// A split run stopped by SIGTERM: the files it names as complete are whole, and nothing else of
// it is left under a final name. A streamed ZPL run stopped by any stop signal leaves nothing.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

TEST(InterruptedListRun, SigtermLeavesOnlyCompleteFilesAndNamesThem) {
  const testing::TempDir dir;
  std::string list;
  for (int i = 0; i < 60000; ++i) list += "R" + std::to_string(100000 + i) + "\n";
  testing::writeText(dir / "list.txt", list);
  const std::string errPath = (dir / "err.txt").string();
  const std::vector<std::string> args{
      KELM_BINARY, "export", "--set", "workspace.mode=twoDSerial", "--set",
      "serialization.source=list", "--set",
      "serialization.listPath=" + (dir / "list.txt").string(), "--per-file", "500", "-o",
      (dir / "run.pdf").string()};
  const pid_t pid = testing::startWatched(args, -1, errPath);
  ASSERT_GE(pid, 0);
  // Once the first file is complete the run is well under way: stop it there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!std::filesystem::exists(dir / "run-0001.pdf") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);

  const std::string err = testing::readText(errPath);
  EXPECT_NE(err.find("kelm export: interrupted; "), std::string::npos) << err;
  std::size_t complete = 0;
  const int pages = testing::pdfPageCount(dir / "run-0001.pdf");
  EXPECT_GT(pages, 1);
  for (const std::string& name : dir.entries()) {
    if (name == "list.txt" || name == "err.txt") continue;
    ASSERT_EQ(name.rfind("run-", 0), 0u) << "left behind: " << name;
    EXPECT_EQ(testing::pdfPageCount(dir / name), pages) << name;  // every part holds 500 items
    ++complete;
  }
  ASSERT_GT(complete, 0u);
  ASSERT_LT(complete, 120u);
  EXPECT_NE(err.find(std::to_string(complete) + " of 120 files " +
                     (complete == 1 ? "was" : "were") + " completed"),
            std::string::npos)
      << err;
}

// A ZPL run streamed to its file: a signal while it is written leaves neither the file nor its
// hidden temporary, and says so.
TEST(InterruptedZplRun, EachStopSignalRemovesTheUnfinishedFile) {
  struct Case {
    const char* mode;
    int signal;
  };
  for (const Case& c : {Case{"graphic", SIGTERM}, Case{"native", SIGTERM}, Case{"native", SIGHUP},
                        Case{"graphic", SIGQUIT}, Case{"native", SIGINT}}) {
    SCOPED_TRACE(std::string(c.mode) + ", signal " + std::to_string(c.signal));
    const testing::TempDir dir;
    std::string list = "serial\n";
    for (int i = 0; i < 400000; ++i) list += "R" + std::to_string(1000000 + i) + "\n";
    testing::writeText(dir / "list.csv", list);
    const std::string errPath = (dir / "err.txt").string();
    const std::vector<std::string> args{
        KELM_BINARY, "export", "--set", "workspace.mode=twoDSerial", "--set",
        "workspace.twoDSymbology=dataMatrix", "--set", "serialization.source=list", "--set",
        "serialization.listPath=" + (dir / "list.csv").string(), "--set",
        std::string("zpl.mode=") + c.mode, "-o", (dir / "run.zpl").string()};
    const pid_t pid = testing::startWatched(args, -1, errPath);
    ASSERT_GE(pid, 0);
    // Stop it once its temporary holds some labels.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto temporary = [&]() -> std::optional<std::filesystem::path> {
      for (const std::string& name : dir.entries()) {
        if (name.ends_with(".tmp")) return dir / name;
      }
      return std::nullopt;
    };
    while (std::chrono::steady_clock::now() < deadline) {
      const auto tmp = temporary();
      std::error_code ignored;
      if (tmp && std::filesystem::file_size(*tmp, ignored) > 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(temporary()) << "the run ended before it could be stopped";
    ::kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testing::readText(errPath), "kelm export: interrupted; no file was written\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"err.txt", "list.csv"}));
  }
}

}  // namespace
}  // namespace kelm
