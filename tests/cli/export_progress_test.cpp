// A long export run as a user runs it: its progress on a terminal, in place and ended with a line
// break, and none at all when error output is a file.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using Clock = std::chrono::steady_clock;

// Appends what is waiting on `fd` to `out`, waiting at most `ms`; false once it is closed.
bool readSome(int fd, std::string& out, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return true;
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) return false;  // a terminal's reader gets EIO once the writer is gone
  out.append(buffer, static_cast<std::size_t>(got));
  return true;
}

TEST(ExportProgress, OnATerminalOnly) {
  const testing::TempDir dir;
  std::string list;
  for (int i = 0; i < 60000; ++i) list += "P" + std::to_string(100000 + i) + "\n";
  testing::writeText(dir / "list.txt", list);
  const std::regex progress(R"(\r[0-9,]+ / 60,000 items · [0-9,]+ items/s)");
  for (const bool terminal : {true, false}) {
    const std::filesystem::path out = dir / (terminal ? "tty" : "file");
    std::filesystem::create_directory(out);
    const std::vector<std::string> args{
        KELM_BINARY, "export", "--set", "workspace.mode=twoDSerial", "--set",
        "serialization.source=list", "--set",
        "serialization.listPath=" + (dir / "list.txt").string(), "--per-file", "1000", "-o",
        (out / "run.pdf").string()};
    int master = -1;
    int slave = -1;
    if (terminal) {
      ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    }
    const std::string errPath = (dir / "err.txt").string();
    const pid_t pid = testing::startWatched(args, terminal ? slave : -1, errPath);
    ASSERT_GE(pid, 0);
    std::string err;
    if (terminal) ::close(slave);
    // Stopped once the progress shows on the terminal; elsewhere once it would have shown.
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::seconds(120);
    while (Clock::now() < deadline) {
      if (terminal) {
        readSome(master, err, 20);
        if (std::regex_search(err, progress)) break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::filesystem::exists(out / "run-0002.pdf") &&
            Clock::now() - started > std::chrono::milliseconds(1500)) {
          break;
        }
      }
    }
    ::kill(pid, SIGTERM);
    if (terminal) {
      while (readSome(master, err, 1000)) {
      }
      ::close(master);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    if (!terminal) err = testing::readText(errPath);
    const std::size_t interrupted = err.find("kelm export: interrupted; ");
    ASSERT_NE(interrupted, std::string::npos) << err;
    if (terminal) {
      EXPECT_TRUE(std::regex_search(err, progress)) << err;
      // The last count ends its line before the message (the terminal writes "\n" as "\r\n").
      EXPECT_TRUE(std::regex_search(err, std::regex("items/s *\r\nkelm export: interrupted; ")))
          << err;
    } else {
      EXPECT_EQ(err.find('\r'), std::string::npos) << err;
      EXPECT_EQ(err.find("items/s"), std::string::npos) << err;
      EXPECT_EQ(err.rfind("kelm export: interrupted; ", 0), 0u) << err;
    }
  }
}

}  // namespace
}  // namespace kelm
