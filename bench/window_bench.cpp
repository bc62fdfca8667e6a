// One edit through the window, offscreen: the controller's update until the preview and the
// size readout have repainted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>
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
  // A list run's list is read on a thread of its own first.
  for (int round = 0; round < 60000 && (!window.preview()->isSettled() ||
                                        app.liveSheetProvider.value().pending);
       ++round) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  double xDimension = 0.5;
  for (auto _ : state) {
    const int preview = window.preview()->paintCount();
    const int readout = window.readout()->paintCount();
    xDimension = xDimension == 0.5 ? 0.51 : 0.5;
    app.appControllerProvider.update(
        [&](const kelm::AppSettings& s) { return s.copyWith({.xDimensionMm = xDimension}); });
    // The preview is drawn on a thread of its own: wait for the raster of this edit, painted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!window.preview()->isSettled() || window.preview()->paintCount() == preview ||
            window.readout()->paintCount() == readout) &&
           std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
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

// A list run's edit lays the run out from its list, read once: the first items' payloads made,
// the sheet's captions measured for each shape of item and the log's lines written.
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
