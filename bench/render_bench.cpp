// Painting alone (no rulers, no PNG): what an export of one symbol pays before encoding, the
// dot painter's bands filled and nothing kept.
#include <benchmark/benchmark.h>

#include "models/encode_config.h"
#include "render/dots/dot_symbol.h"

namespace {

using kelm::DotBand;
using kelm::DotScene;
using kelm::DotSymbol;
using kelm::EncodeConfig;
using kelm::MonoFont;
using kelm::QrEcLevel;

void paint(benchmark::State& state, const EncodeConfig& config) {
  const auto font = MonoFont::open();
  for (auto _ : state) {
    const DotScene scene = DotSymbol::scene(config, std::nullopt, font);
    scene.paintBands([](const DotBand& band) { benchmark::DoNotOptimize(band.row(band.top())); });
  }
}

void BM_PaintDefaultQr(benchmark::State& state) {
  paint(state, EncodeConfig{.data = "https://id.gs1.org/01/80614141123458/21/6789"});
}
BENCHMARK(BM_PaintDefaultQr)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The largest QR there is (version 40 at L takes 2810 to 2953 bytes), 0.5 mm at 1200 dpi:
// 4440 dots square.
void BM_PaintVersion40Qr(benchmark::State& state) {
  std::string payload;
  while (payload.size() < 2953)
    payload += "https://id.gs1.org/01/80614141123458/21/";
  payload.resize(2953);
  paint(state, EncodeConfig{.data = payload, .ecLevel = QrEcLevel::low, .dpi = 1200});
}
BENCHMARK(BM_PaintVersion40Qr)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
