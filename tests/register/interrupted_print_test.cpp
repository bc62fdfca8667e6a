// A print killed mid-run leaves the register consistent with what the printer was sent: its
// serials stay issued (never to be issued again) and none is recorded as printed; a reprint of
// the run is recorded as one and its serials become printed once the printer has taken them all;
// a run the register refuses sends nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "support/loopback_socket.h"
#include "register/serial_register.h"
#include "register/spawned_kelm.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using namespace std::chrono_literals;

// A raw port on 127.0.0.1 that reads each connection until it holds `stallAfter` bytes and then
// stops reading, as a printer whose buffer is full; 0 reads everything.
class TestPrinter {
 public:
  explicit TestPrinter(std::size_t stallAfter) : stallAfter_(stallAfter) {
    const testing::LoopbackSocket listening = testing::listenOnLoopback(4);
    fd_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread([this] { serve(); });
  }
  ~TestPrinter() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  std::string received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int connections() const { return connections_; }
  bool closed() const { return closed_; }

 private:
  void serve() {
    int client = -1;
    char buffer[65536];
    while (!stop_) {
      if (client < 0) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) ++connections_;
        continue;
      }
      if (stallAfter_ > 0 && received().size() >= stallAfter_) {
        std::this_thread::sleep_for(50ms);
        continue;
      }
      pollfd c{client, POLLIN, 0};
      if (::poll(&c, 1, 50) <= 0) continue;
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(client);
        client = -1;
        closed_ = true;
        continue;
      }
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(n));
    }
    if (client >= 0) ::close(client);
  }

  std::size_t stallAfter_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<bool> closed_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::string received_;
};

std::map<std::string, std::string> statesOf(reg::SerialRegister& book) {
  std::map<std::string, std::string> states;
  book.forEachSerial({}, [&](const reg::SerialRecord& s) { states[s.serial] = s.state; });
  return states;
}

TEST(InterruptedPrint, TheRegisterHoldsWhatWasSentAfterAKillAndRecordsTheReprint) {
  const testing::TempDir dir;
  const std::string list = (dir / "serials.csv").string();
  constexpr std::size_t kItems = 60000;
  {
    std::ofstream out(list);
    out << "serial\n";
    for (std::size_t i = 0; i < kItems; ++i) out << "K" << 1000000 + i << "\n";
  }
  const std::string book = (dir / "register.sqlite").string();
  const std::string log = (dir / "kelm.log").string();
  // Each print's job record goes to this test's folder, never the user's data folder.
  const std::string dataHome = (dir / "data").string();
  const char* savedDataHome = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> restoreDataHome =
      savedDataHome ? std::optional<std::string>(savedDataHome) : std::nullopt;
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  const std::shared_ptr<void> restore(nullptr, [&restoreDataHome](void*) {
    if (restoreDataHome) ::setenv("XDG_DATA_HOME", restoreDataHome->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  });
  const auto print = [&](const std::string& printer, bool reprint) {
    std::vector<std::string> args{"print", "--printer", printer, "--register", book, "--set",
                                  "workspace.mode=twoDSerial", "--set",
                                  "serialization.source=list", "--set",
                                  "serialization.listPath=" + list, "--set", "zpl.mode=native",
                                  "--set", "print.dpi=203.2"};
    if (reprint) args.push_back("--reprint");
    return std::make_unique<testing::SpawnedKelm>(args, log);
  };

  // The printer stops taking bytes after the first megabyte; the run is killed while it waits.
  {
    TestPrinter stalled(1 << 20);
    auto kelm = print(stalled.uri(), false);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (stalled.received().size() < (1u << 20) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    ASSERT_GE(stalled.received().size(), 1u << 20) << "the job never reached the printer";
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(stalled.closed()) << "the whole job was sent; the test printer must hold it back";
    kelm->kill();
    const std::string sent = stalled.received();
    reg::SerialRegister records = reg::SerialRegister::open(book);
    const auto jobs = records.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, "running");  // it never finished
    const auto states = statesOf(records);
    EXPECT_EQ(states.size(), kItems);  // every serial of the run stays issued, none free again
    for (const auto& [serial, state] : states) {
      // Nothing is recorded as printed unless it reached the printer; here nothing finished.
      if (state == "printed") {
        EXPECT_NE(sent.find("/21/" + serial + "^FS"), std::string::npos) << serial;
      }
      EXPECT_NE(state, "printed") << serial << " is printed, but the job was never completed";
    }
  }
  // The same run again is refused, naming the first serial, and nothing is sent.
  {
    TestPrinter printer(0);
    auto kelm = print(printer.uri(), false);
    EXPECT_EQ(kelm->wait(), 1);
    std::ifstream in(log);
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(said.find("kelm print: serial 'K1000000' (item 1 of the run) was already issued by "
                        "job 1; --reprint"),
              std::string::npos)
        << said;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(printer.connections(), 0);
  }
  // --reprint prints it, records each serial as a reprint and marks them printed once sent.
  {
    TestPrinter printer(0);
    auto kelm = print(printer.uri(), true);
    ASSERT_EQ(kelm->wait(), 0);
    reg::SerialRegister records = reg::SerialRegister::open(book);
    const auto jobs = records.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].state, "done");
    EXPECT_EQ(jobs[1].reprints, kItems);
    const auto states = statesOf(records);
    EXPECT_EQ(std::count_if(states.begin(), states.end(),
                            [](const auto& s) { return s.second == "printed"; }),
              static_cast<std::ptrdiff_t>(kItems));
    const std::string sent = printer.received();
    EXPECT_NE(sent.find("/21/K1000000^FS"), std::string::npos);
    EXPECT_NE(sent.find("/21/K" + std::to_string(1000000 + kItems - 1) + "^FS"), std::string::npos);
  }
}

}  // namespace
}  // namespace kelm
