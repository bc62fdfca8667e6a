// A 5,000-label comboSerial run written as ZPL, as `kelm export -o run.zpl` and the "ZPL" command
// pay it: in graphic mode every label painted and compressed into its graphic field, in native
// mode the stored format and one recall a label.
#include <benchmark/benchmark.h>

#include "exports/zpl_export.h"
#include "formats/zpl/zpl_native.h"
#include "models/app_settings.h"

namespace {

using kelm::AppMode;
using kelm::AppSettings;
using kelm::ZplMode;

AppSettings run(ZplMode mode) {
  return AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .batchCount = 5000, .zplMode = mode});
}

void zplRun(benchmark::State& state, ZplMode mode) {
  const AppSettings settings = run(mode);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto file = kelm::ZplExport::exportZpl(settings);
    bytes = file ? file->bytes.size() : 0;
    benchmark::DoNotOptimize(file);
  }
  state.counters["zpl_bytes"] = static_cast<double>(bytes);
  state.counters["labels"] = 5000;
}

BENCHMARK_CAPTURE(zplRun, comboSerial_5000_graphic, ZplMode::graphic)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

BENCHMARK_CAPTURE(zplRun, comboSerial_5000_native, ZplMode::native)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
