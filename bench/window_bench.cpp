// One edit through the window, offscreen: the controller's update until the preview and the
// size readout have repainted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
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

}  // namespace
