// kelm print to raw ports that do not take the job: a printer that closes at once, one that reads
// 100 bytes and closes, one that never reads, and one that stops reading partway through a run.
// Each is a failure (exit 1) saying what the printer acknowledged, never "sent"; a printer that
// does not answer is found before anything is made.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "support/loopback_socket.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::ChildOutcome;

// Set once the command under test has ended, so a printer holding its connection lets go.
std::atomic<bool> commandEnded{false};

// A raw port on 127.0.0.1 whose one connection is served by `behave` (given the connection).
class MisbehavingPrinter {
 public:
  explicit MisbehavingPrinter(std::function<void(int)> behave) : behave_(std::move(behave)) {
    commandEnded = false;
    const testing::LoopbackSocket listening = testing::listenOnLoopback(1);
    fd_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread([this] {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 60000) <= 0) return;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      behave_(client);
      ::close(client);
    });
  }
  ~MisbehavingPrinter() {
    thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

 private:
  std::function<void(int)> behave_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Reads up to `bytes` bytes.
void readSome(int fd, std::size_t bytes) {
  char buffer[4096];
  while (bytes > 0) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes));
    if (n <= 0) return;
    bytes -= static_cast<std::size_t>(n);
  }
}

// Holds the connection, reading nothing, until the sender has given up.
void holdUntilClosed(int fd) {
  for (int waited = 0; waited < 60000 && !commandEnded; waited += 100) {
    pollfd p{fd, 0, 0};
    if (::poll(&p, 1, 100) > 0) return;  // reset or closed both ways
  }
}

// The job log of the tests' prints: kept apart from the user's.
const testing::TempDir& dataFolder() {
  static const testing::TempDir dir;
  return dir;
}

ChildOutcome print(const std::string& uri, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"print", "--printer", uri, "--set", "zpl.mode=native"};
  args.insert(args.end(), more.begin(), more.end());
  testing::ChildSetup setup;
  setup.environment = {"XDG_DATA_HOME=" + dataFolder().path().string()};
  ChildOutcome outcome = testing::runBinary(KELM_BINARY, args, {}, {}, setup);
  commandEnded = true;
  return outcome;
}

TEST(RawPort, APrinterThatDoesNotTakeTheJobFailsIt) {
  struct Case {
    const char* name;
    std::function<void(int)> behave;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"closes at once", [](int) {}, "then closed the connection"},
      {"reads 100 bytes and closes", [](int fd) { readSome(fd, 100); },
       "then closed the connection"},
      {"never reads", holdUntilClosed, "then kept the connection open for 10 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MisbehavingPrinter printer(c.behave);
    const ChildOutcome result = print(printer.uri());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_TRUE(std::regex_search(result.err, std::regex("acknowledged \\d+ of the \\d+ bytes sent")))
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(RawPort, APrinterThatStopsReadingNamesTheLabelsItTook) {
  const testing::TempDir dir;
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "S" + std::to_string(100000 + i) + "\n";
  testing::writeText(dir / "list.txt", list);
  // Reads the first 200,000 bytes (a few thousand labels), then no more.
  const MisbehavingPrinter printer([](int fd) {
    readSome(fd, 200000);
    holdUntilClosed(fd);
  });
  const ChildOutcome result =
      print(printer.uri(), {"--set", "workspace.mode=twoDSerial", "--set",
                            "serialization.source=list", "--set",
                            "serialization.listPath=" + (dir / "list.txt").string()});
  EXPECT_EQ(result.status, 1);
  std::smatch taken;
  ASSERT_TRUE(std::regex_search(result.err, taken,
                                std::regex("the first (\\d+) labels reached the printer whole")))
      << result.err;
  const int labels = std::stoi(taken[1]);
  EXPECT_GT(labels, 100);
  EXPECT_LT(labels, 20000);
  // The job log's last record names the last label the printer took whole: the list's line.
  std::ifstream log(dataFolder() / "kelm/jobs.jsonl");
  std::string line, last;
  while (std::getline(log, line)) last = line;
  ASSERT_FALSE(last.empty());
  const nlohmann::json record = nlohmann::json::parse(last);
  EXPECT_EQ(record["outcome"], "failed");
  EXPECT_EQ(record["printer"], printer.uri());
  EXPECT_EQ(record["accepted"]["count"], labels);
  EXPECT_EQ(record["accepted"]["firstSerial"], "S100000");
  EXPECT_EQ(record["accepted"]["lastSerial"], "S" + std::to_string(100000 + labels - 1));
  EXPECT_EQ(record["items"]["firstSerial"], "S100000");
  EXPECT_GE(record["items"]["count"].get<int>(), labels);
  EXPECT_GE(record["bytes"].get<int>(), 200000);
}

TEST(RawPort, APrinterThatTakesTheJobIsSentItWhole) {
  std::string received;
  {
    const MisbehavingPrinter printer([&](int fd) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    });
    const ChildOutcome result = print(printer.uri());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("sent ")) << result.out;
  }
  EXPECT_TRUE(received.starts_with("^XA")) << received;
  EXPECT_TRUE(received.ends_with("^XZ\n"));
}

}  // namespace
}  // namespace kelm
