// A keystroke through the window, offscreen, until the preview has painted the print it changed:
// the time from the key to the repainted preview (the benchmark's time, from its manual timing),
// and the longest the window's thread was busy at a stretch on the way (`block_ms_*`, the
// median and the longest over all keystrokes). The preview is drawn on its own thread: the
// window's thread only handles the key, the settings' observers and the finished raster.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "offscreen_app.h"
#include "state/app_state.h"
#include "ui/dialogs.h"
#include "ui/home_page.h"
#include "ui/labeled_field.h"
#include "ui/plain_text_field.h"
#include "ui/preview_pane.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

kelm::PlainTextField* fieldLabelled(const QWidget& root, const QString& label) {
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    auto* row = dynamic_cast<kelm::LabeledField*>(widget);
    if (row != nullptr && row->label() == label && row->isVisibleTo(&root))
      return dynamic_cast<kelm::PlainTextField*>(row->child());
  }
  return nullptr;
}

// Runs the window's events until the preview shows the latest edit, painted; every stretch the
// thread spends handling events is timed (the sleeps between are the thread's idle time).
double runUntilRepainted(const kelm::PreviewPane& preview, int paintsBefore, double& longestMs) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!(preview.isSettled() && preview.paintCount() > paintsBefore) &&
         Clock::now() < deadline) {
    const auto start = Clock::now();
    QCoreApplication::processEvents();
    longestMs = std::max(longestMs, msSince(start));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return longestMs;
}

void keystrokes(benchmark::State& state, const kelm::AppSettings::Changes& workspace) {
  kelm::bench::ensureGuiApplication();
  kelm::AppState app;
  app.appControllerProvider.update(
      [&](const kelm::AppSettings& s) { return s.copyWith(workspace); });
  kelm::UnattendedDialogs dialogs;
  kelm::HomePage window(app, dialogs);
  window.resize(1440, 900);
  window.show();
  kelm::PreviewPane& preview = *window.preview();
  double ignored = 0;
  runUntilRepainted(preview, -1, ignored);
  kelm::PlainTextField* lot = fieldLabelled(window, "Batch/lot (AI 10)");
  if (lot == nullptr) {
    state.SkipWithError("no lot field");
    return;
  }
  lot->setFocus();
  std::vector<double> blocks;
  bool type = true;
  for (auto _ : state) {
    const int paints = preview.paintCount();
    const auto start = Clock::now();
    // The key is handled on the window's thread: the field, the settings and their observers.
    if (type) {
      QTest::keyClick(lot, Qt::Key_A);
    } else {
      QTest::keyClick(lot, Qt::Key_Backspace);
    }
    type = !type;
    double longest = msSince(start);
    runUntilRepainted(preview, paints, longest);
    state.SetIterationTime(msSince(start) / 1000);
    blocks.push_back(longest);
  }
  std::sort(blocks.begin(), blocks.end());
  state.counters["block_ms_median"] = blocks.empty() ? 0 : blocks[blocks.size() / 2];
  state.counters["block_ms_max"] = blocks.empty() ? 0 : blocks.back();
}

void BM_PreviewKeystrokeTwoD(benchmark::State& state) {
  keystrokes(state, {.mode = kelm::AppMode::twoD});
}
BENCHMARK(BM_PreviewKeystrokeTwoD)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PreviewKeystrokeCombo(benchmark::State& state) {
  keystrokes(state, {.mode = kelm::AppMode::combo});
}
BENCHMARK(BM_PreviewKeystrokeCombo)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// A sheet page of 56 QR Codes.
void BM_PreviewKeystrokeSheetPage(benchmark::State& state) {
  keystrokes(state, {.mode = kelm::AppMode::twoDSerial, .batchCount = 70});
}
BENCHMARK(BM_PreviewKeystrokeSheetPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// The first page of a combined sheet of 5,000 codes: every item's payloads are made for the
// readout and the log, the page's cells for the preview.
void BM_PreviewKeystrokeComboSheet5000(benchmark::State& state) {
  keystrokes(state, {.mode = kelm::AppMode::comboSerial, .batchCount = 5000});
}
BENCHMARK(BM_PreviewKeystrokeComboSheet5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace
