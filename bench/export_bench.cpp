// The PNG export end to end — render, rulers, PNG bytes — as the "PNG" and "Copy" commands and
// `kelm export` pay it.
#include <benchmark/benchmark.h>

#include <string>

#include "models/app_settings.h"
#include "exports/export_actions.h"
#include "formats/png/dot_png.h"
#include "render/dots/dot_ruler.h"
#include "render/dots/dot_symbol.h"
#include "render/ruler_layout.h"

namespace {

using kelm::AppMode;
using kelm::AppSettings;
using kelm::DataSourceInput;
using kelm::DataSourceKind;
using kelm::ExportActions;
using kelm::QrEcLevel;

void exportPng(benchmark::State& state, const AppSettings& settings) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto png = ExportActions::pngExport(settings);
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

// The largest QR there is: version 40 at level L holds 2953 bytes; 0.5 mm at 1200 DPI is 24 dots
// a module, 4440 dots square with the quiet zone.
AppSettings version40() {
  std::string payload;
  while (payload.size() < 2953)
    payload += "https://id.gs1.org/01/80614141123458/21/";
  payload.resize(2953);
  return AppSettings{}.copyWith(
      {.data = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = payload}),
       .ecLevel = QrEcLevel::low,
       .dpi = 1200.0});
}

// The default workspace: QR version 4 with its payload as the caption, 300 DPI.
BENCHMARK_CAPTURE(exportPng, default_qr_300dpi, AppSettings{})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The default combined label: QR and GS1-128 on one 2094 × 665 canvas.
BENCHMARK_CAPTURE(exportPng, default_combo_300dpi, AppSettings{}.copyWith({.mode = AppMode::combo}))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The version-40 symbol alone (no caption): 4440 dots square, 4629 with the rulers.
void symbolPngVersion40(benchmark::State& state) {
  const AppSettings settings = version40();
  const kelm::EncodeConfig config = settings.singleConfig();
  const auto font = kelm::MonoFont::open();
  const int band = kelm::rulerBandDots(settings.dpi);
  for (auto _ : state) {
    kelm::DotScene scene = kelm::DotSymbol::scene(config, std::nullopt, font, band);
    kelm::DotRuler::addTo(scene, scene.width() - band, scene.height() - band, settings.dpi, font);
    benchmark::DoNotOptimize(kelm::encodePng(scene, settings.dpi));
  }
}
BENCHMARK(symbolPngVersion40)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The same through the export command's path: the 2953-byte payload also becomes a caption of
// about forty lines below the symbol.
BENCHMARK_CAPTURE(exportPng, version40_qr_1200dpi_with_caption, version40())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
