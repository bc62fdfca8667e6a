// The window with a list run of 1,000,000 rows, each with a lot of its own, offscreen: an edit
// that does not touch the list (CPU seconds of the whole process, keystroke to repaint, and the
// longest time the window's thread was held), an edit of the data the list is checked against,
// and opening the project until its first sheet is painted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "list_files.h"
#include "offscreen_app.h"
#include "state/app_state.h"
#include "state/project_io.h"
#include "ui/dialogs.h"
#include "ui/home_page.h"
#include "ui/preview_pane.h"
#include "ui/size_readout.h"

namespace {

const std::size_t kRows = std::getenv("KELM_BENCH_ROWS") ? std::strtoul(std::getenv("KELM_BENCH_ROWS"), nullptr, 10) : 1'000'000;

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs the window's events until `done`, and returns the longest single turn of its thread, in
// milliseconds (a turn the user would feel as a freeze).
template <class Done>
double runUntil(Done done, double longestSoFar = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  double longest = longestSoFar;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QElapsedTimer turn;
    turn.start();
    QCoreApplication::processEvents();
    longest = std::max(longest, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!done()) std::fprintf(stderr, "window_list_bench: the window did not settle in 60 s\n");
  return longest;
}

struct ListWindow {
  explicit ListWindow(const kelm::AppSettings& settings) : window(app, dialogs) {
    window.resize(1440, 900);
    window.show();
    app.appControllerProvider.replace(settings);
    runUntil([&] { return settled(); });
  }
  bool settled() const {
    return !app.liveSheetProvider.value().pending && window.preview()->isSettled();
  }
  kelm::AppState app;
  kelm::UnattendedDialogs dialogs;
  kelm::HomePage window;
};

// One edit, as a keystroke gives it: the controller's update, then events until the preview and
// the readout have repainted. Counters: CPU seconds an edit, the longest turn of the window's
// thread.
void measureEdits(benchmark::State& state, ListWindow& w,
                  const std::function<kelm::AppSettings(const kelm::AppSettings&, bool)>& edit) {
  double longest = 0;
  double cpu = 0;
  bool flip = false;
  for (auto _ : state) {
    const int preview = w.window.preview()->paintCount();
    const int readout = w.window.readout()->paintCount();
    flip = !flip;
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer turn;
    turn.start();
    w.app.appControllerProvider.update([&](const kelm::AppSettings& s) { return edit(s, flip); });
    longest = std::max(longest, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    longest = runUntil(
        [&] {
          return w.settled() && w.window.preview()->paintCount() != preview &&
                 w.window.readout()->paintCount() != readout;
        },
        longest);

    cpu += processCpuSeconds() - cpuBefore;
  }
  state.counters["cpu_s_per_edit"] = cpu / static_cast<double>(state.iterations());
  state.counters["longest_block_ms"] = longest;
}

void BM_WindowListEditLayout(benchmark::State& state) {
  kelm::bench::ensureGuiApplication();
  const auto list = kelm::bench::ListFile::withOwnLots(kRows);
  ListWindow w(list.comboSerialSettings());
  measureEdits(state, w, [](const kelm::AppSettings& s, bool flip) {
    return s.copyWith({.xDimensionMm = flip ? 0.51 : 0.5});
  });
}
BENCHMARK(BM_WindowListEditLayout)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// An edit of the design's data: the list is checked against it again, not read again.
void BM_WindowListEditData(benchmark::State& state) {
  kelm::bench::ensureGuiApplication();
  const auto list = kelm::bench::ListFile::withOwnLots(kRows);
  // 0.33 mm lets the GS1-128 with an expiry fit the page.
  ListWindow w(list.comboSerialSettings().copyWith({.xDimensionMm = 0.33}));
  measureEdits(state, w, [](const kelm::AppSettings& s, bool flip) {
    return s.copyWith({.data = s.data.copyWith({.expiry = flip ? "271231" : "281231"})});
  });
}
BENCHMARK(BM_WindowListEditData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// Opening the project: from reading the file to the first sheet painted, the list read on its
// own thread meanwhile.
void BM_WindowListOpen(benchmark::State& state) {
  kelm::bench::ensureGuiApplication();
  const auto list = kelm::bench::ListFile::withOwnLots(kRows);
  const std::filesystem::path project = list.path().string() + ".kelm";
  kelm::ProjectIo::saveToPath(list.comboSerialSettings(), project);
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<ListWindow>(kelm::AppSettings{});
    state.ResumeTiming();
    const int painted = w->window.preview()->paintCount();
    QElapsedTimer turn;
    turn.start();
    w->window.openProjectFile(project);
    longest = std::max(longest, static_cast<double>(turn.nsecsElapsed()) / 1e6);
    longest = runUntil(
        [&] { return w->settled() && w->window.preview()->paintCount() != painted &&
                     w->app.batchProvider.value(); },
        longest);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["longest_block_ms"] = longest;
  std::filesystem::remove(project);
}
BENCHMARK(BM_WindowListOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
