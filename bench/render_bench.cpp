// Rendering alone (no rulers, no PNG): what an export of one symbol pays before encoding.
#include <benchmark/benchmark.h>

#include "models/encode_config.h"
#include "render/raster/raster_renderer.h"

namespace {

using kelm::EncodeConfig;
using kelm::QrEcLevel;
using kelm::RasterRenderer;

void BM_RenderDefaultQr(benchmark::State& state) {
  const EncodeConfig config{.data = "https://id.gs1.org/01/80614141123458/21/6789"};
  for (auto _ : state)
    benchmark::DoNotOptimize(RasterRenderer::render(config));
}
BENCHMARK(BM_RenderDefaultQr)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The largest QR there is (version 40 at L takes 2810 to 2953 bytes), 0.5 mm at 1200 dpi:
// 4440 dots square.
void BM_RenderVersion40Qr(benchmark::State& state) {
  std::string payload;
  while (payload.size() < 2953)
    payload += "https://id.gs1.org/01/80614141123458/21/";
  payload.resize(2953);
  const EncodeConfig config{.data = payload, .ecLevel = QrEcLevel::low, .dpi = 1200};
  for (auto _ : state)
    benchmark::DoNotOptimize(RasterRenderer::render(config));
}
BENCHMARK(BM_RenderVersion40Qr)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
