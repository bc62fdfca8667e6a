// Runs of a million items as `kelm` makes them, each with its peak resident memory: the readout and
// the CSV log of a 1,000,000-row list with a lot a row, and ZPL written label by label to a file, 300,000
// graphic labels and 1,000,000 native ones. None of these holds its whole run in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli.h"
#include "peak_memory.h"

namespace {

// A fresh directory holding list.csv: `rows` serials, each row with a lot of its own when `lots`.
std::filesystem::path listDirectory(std::size_t rows, bool lots) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  std::ofstream list(std::filesystem::path(pattern) / "list.csv");
  list << (lots ? "serial,lot\n" : "serial\n");
  for (std::size_t i = 0; i < rows; ++i) {
    list << "S" << 10'000'000 + i;
    if (lots) list << ",L" << 10'000'000 + i;
    list << "\n";
  }
  return pattern;
}

// Standard output that takes everything and keeps nothing: a log of a million rows is measured,
// not the memory of holding it.
class DiscardedOutput : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// `kelm ARGS` in this process.
void runKelm(benchmark::State& state, const std::vector<std::string>& args) {
  DiscardedOutput discarded;
  std::ostream out(&discarded);
  std::ostringstream err;
  if (kelm::cli::run(kelm::cli::commands(), args, out, err) != 0)
    state.SkipWithError(err.str().c_str());
}

std::vector<std::string> listRun(const std::filesystem::path& dir, std::vector<std::string> more) {
  std::vector<std::string> args{"--set", "workspace.mode=twoDSerial", "--set",
                                "serialization.source=list", "--set",
                                "serialization.listPath=" + (dir / "list.csv").string(), "--set",
                                "data.sgtinFormat=elementString", "--set", "print.dpi=203.2"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void sizeOfAListWithALotARow(benchmark::State& state) {
  const std::filesystem::path dir = listDirectory(1'000'000, true);
  std::vector<std::string> args = listRun(dir, {});
  args.insert(args.begin(), "size");
  kelm::bench::resetPeakMemory();
  for (auto _ : state) runKelm(state, args);
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  std::filesystem::remove_all(dir);
}
BENCHMARK(sizeOfAListWithALotARow)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void csvLogOfAListWithALotARow(benchmark::State& state) {
  const std::filesystem::path dir = listDirectory(1'000'000, true);
  std::vector<std::string> args = listRun(dir, {"--csv"});
  args.insert(args.begin(), "log");
  kelm::bench::resetPeakMemory();
  for (auto _ : state) runKelm(state, args);
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  std::filesystem::remove_all(dir);
}
BENCHMARK(csvLogOfAListWithALotARow)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void zplOfALongRun(benchmark::State& state, const std::string& mode) {
  const auto items = static_cast<std::size_t>(state.range(0));
  const std::filesystem::path dir = listDirectory(items, false);
  std::vector<std::string> args =
      // Data Matrix: a GS1 QR Code has no native form (^BQ takes no FNC1).
      listRun(dir, {"--set", "workspace.twoDSymbology=dataMatrix", "--set", "zpl.mode=" + mode,
                    "-o", (dir / "run.zpl").string()});
  args.insert(args.begin(), "export");
  kelm::bench::resetPeakMemory();
  for (auto _ : state) runKelm(state, args);
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.counters["zpl_MiB"] =
      static_cast<double>(std::filesystem::file_size(dir / "run.zpl")) / (1 << 20);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(zplOfALongRun, native, std::string("native"))
    ->Arg(1'000'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(zplOfALongRun, graphic, std::string("graphic"))
    ->Arg(300'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
