// One edit through the window, offscreen: the controller's update until the preview and the
// size readout have repainted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <optional>

#include "offscreen_app.h"
#include "state/app_state.h"
#include "ui/dialogs.h"
#include "ui/home_page.h"
#include "ui/preview_pane.h"
#include "ui/size_readout.h"

namespace {

void editThroughTheWindow(benchmark::State& state, const kelm::AppSettings::Changes& workspace) {
  kelm::bench::ensureGuiApplication();
  kelm::AppState app;
  app.appControllerProvider.update(
      [&](const kelm::AppSettings& s) { return s.copyWith(workspace); });
  kelm::UnattendedDialogs dialogs;
  kelm::HomePage window(app, dialogs);
  window.resize(1440, 900);
  window.show();
  QCoreApplication::processEvents();

  double xDimension = 0.5;
  for (auto _ : state) {
    const int preview = window.preview()->paintCount();
    const int readout = window.readout()->paintCount();
    xDimension = xDimension == 0.5 ? 0.51 : 0.5;
    app.appControllerProvider.update(
        [&](const kelm::AppSettings& s) { return s.copyWith({.xDimensionMm = xDimension}); });
    for (int round = 0; round < 1000 && (window.preview()->paintCount() == preview ||
                                         window.readout()->paintCount() == readout);
         ++round) {
      QCoreApplication::processEvents();
    }
  }
}

void BM_WindowEditTwoD(benchmark::State& state) {
  editThroughTheWindow(state, {.mode = kelm::AppMode::twoD});
}
BENCHMARK(BM_WindowEditTwoD)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_WindowEditComboSerial5000(benchmark::State& state) {
  editThroughTheWindow(state, {.mode = kelm::AppMode::comboSerial, .batchCount = 5000});
}
BENCHMARK(BM_WindowEditComboSerial5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A list run's edit rebuilds the run from its file: the list read again, every item's payloads
// made, the sheet's captions measured and the log's lines written.
void BM_WindowEditListRun(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  const std::filesystem::path list =
      std::filesystem::temp_directory_path() / ("kelm-bench-list-" + std::to_string(rows) + ".txt");
  {
    std::ofstream out(list);
    for (int i = 0; i < rows; ++i) out << "A" << (1000000 + i) << "\n";
  }
  editThroughTheWindow(state, {.mode = kelm::AppMode::comboSerial,
                               .serialSource = kelm::SerialSource::list,
                               .serialListPath = list.string()});
  std::filesystem::remove(list);
}
BENCHMARK(BM_WindowEditListRun)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
