// The parts of a list run's layout, for a list of 1,000,000 rows each with its own lot: reading
// and checking the file, and laying the run out from the checked list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <variant>

#include "labels/serial_list.h"
#include "labels/serial_run.h"
#include "list_files.h"

namespace {

void BM_ReadSerialListOwnLots(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const kelm::bench::ListFile list = kelm::bench::ListFile::withOwnLots(rows);
  for (auto _ : state) benchmark::DoNotOptimize(kelm::readSerialList(list.path()));
}
BENCHMARK(BM_ReadSerialListOwnLots)->Arg(1'000'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_SerialRunOfOwnLots(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const kelm::bench::ListFile list = kelm::bench::ListFile::withOwnLots(rows);
  const kelm::AppSettings settings = list.comboSerialSettings();
  for (auto _ : state) {
    auto run = kelm::SerialRun::of(settings);
    if (std::holds_alternative<std::string>(run)) state.SkipWithError(std::get<std::string>(run).c_str());
  }
}
BENCHMARK(BM_SerialRunOfOwnLots)->Arg(1'000'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
