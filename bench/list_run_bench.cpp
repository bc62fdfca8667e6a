// A production run from a serial list as `kelm export` makes it: 100,000 items of the combined
// sheet (QR Code or Data Matrix, and GS1-128; the lot and expiry from the list) written as 20 PDFs
// of 5,000, each file's items made and let go in turn, with the run's peak resident memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "labels/serial_generator.h"
#include "labels/serial_list.h"

#include "peak_memory.h"

namespace {

// A fresh directory holding a list of `rows` serials of 12 digits, with a lot and an expiry.
std::filesystem::path listDirectory(std::size_t rows) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string serials = kelm::generateSerials({.count = rows, .length = 12});
  std::ofstream list(std::filesystem::path(pattern) / "list.csv");
  list << "serial,lot,expiry\r\n";
  for (std::size_t at = 0; at < serials.size(); at += 13) {
    list << std::string_view(serials).substr(at, 12) << ",LOT42,271231\r\n";
  }
  return pattern;
}

void listRunExport(benchmark::State& state, const std::string& twoDSymbology) {
  const std::filesystem::path dir = listDirectory(static_cast<std::size_t>(state.range(0)));
  const std::vector<std::string> args{
      "export", "--set", "workspace.mode=comboSerial", "--set", "serialization.source=list",
      "--set", "serialization.listPath=" + (dir / "list.csv").string(),
      // 0.33 mm lets the GS1-128 of the element string with lot and expiry fit the page.
      "--set", "print.xDimensionMm=0.33", "--set", "workspace.twoDSymbology=" + twoDSymbology,
      "-o", (dir / "run.pdf").string()};
  kelm::bench::resetPeakMemory();
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (kelm::cli::run(kelm::cli::commands(), args, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(listRunExport, qrCode, std::string("qrCode"))
    ->Arg(100'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(listRunExport, dataMatrix, std::string("dataMatrix"))
    ->Arg(100'000)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
