// One settings edit in a 5000-item serialized sheet, then reading what the window shows on
// every keystroke: the batch and the serialization log.
#include <benchmark/benchmark.h>

#include "state/app_state.h"

namespace {

void BM_EditComboSerial5000(benchmark::State& state) {
  kelm::AppState app;
  app.appControllerProvider.update([](const kelm::AppSettings& s) {
    return s.copyWith({.mode = kelm::AppMode::comboSerial, .batchCount = 5000});
  });
  double dpi = 300.0;
  for (auto _ : state) {
    dpi = dpi == 300.0 ? 600.0 : 300.0;
    app.appControllerProvider.update(
        [dpi](const kelm::AppSettings& s) { return s.copyWith({.dpi = dpi}); });
    benchmark::DoNotOptimize(app.batchProvider.get());
    benchmark::DoNotOptimize(app.serialLogProvider.get());
  }
}
BENCHMARK(BM_EditComboSerial5000)->Unit(benchmark::kMillisecond);

}  // namespace
