// A 60,000-label run as `kelm` writes it to a ZPL file and prints it to a raw port (a listener on
// 127.0.0.1 that reads and discards, as a printer keeping up would), each with its peak resident
// memory: both are written label by label, so neither grows with the run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_socket.h"
#include "cli.h"
#include "peak_memory.h"

namespace {

constexpr std::size_t kLabels = 60'000;

std::filesystem::path listDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  std::ofstream list(std::filesystem::path(pattern) / "list.csv");
  list << "serial\n";
  for (std::size_t i = 0; i < kLabels; ++i) list << "S" << 10'000'000 + i << "\n";
  return pattern;
}

// A printer on 127.0.0.1 that takes every job as fast as it comes and keeps nothing.
class DiscardingPrinter {
 public:
  DiscardingPrinter() {
    const kelm::testing::LoopbackSocket listening = kelm::testing::listenOnLoopback(4);
    fd_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread([this] {
      std::vector<char> buffer(1 << 16);
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        while (::read(client, buffer.data(), buffer.size()) > 0) {
        }
        ::close(client);
      }
    });
  }
  ~DiscardingPrinter() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void run60000(benchmark::State& state, bool print) {
  const std::filesystem::path dir = listDirectory();
  // The job record goes to the run's folder, not the user's job log.
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::optional<DiscardingPrinter> printer;
  if (print) printer.emplace();
  std::vector<std::string> args{print ? "print" : "export", "--set", "workspace.mode=twoDSerial",
                                "--set", "serialization.source=list", "--set",
                                "serialization.listPath=" + (dir / "list.csv").string(), "--set",
                                "data.sgtinFormat=elementString", "--set", "print.dpi=203.2"};
  if (print) {
    args.insert(args.end(), {"--printer", printer->uri()});
  } else {
    args.insert(args.end(), {"-o", (dir / "run.zpl").string()});
  }
  kelm::bench::resetPeakMemory();
  for (auto _ : state) {
    std::ostringstream out, err;
    if (kelm::cli::run(kelm::cli::commands(), args, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLabels));
  std::filesystem::remove_all(dir);
}

void zplExportOf60000(benchmark::State& state) {
  run60000(state, false);
}
void zplPrintOf60000ToARawPort(benchmark::State& state) {
  run60000(state, true);
}
BENCHMARK(zplExportOf60000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(zplPrintOf60000ToARawPort)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
