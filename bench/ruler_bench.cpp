// Rulers and PNG bytes around a rendered symbol, as every PNG export pays them: the default QR
// (246 dots square at 300 DPI) and a version-40 QR at 0.5 mm and 1200 DPI (4440 dots square).
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>

#include "offscreen_app.h"
#include "formats/png/png_writer.h"
#include "render/raster/ruler.h"

namespace {

using kelm::bench::ensureGuiApplication;

// A QR-like symbol: `modules` square modules of `moduleDots` dots, dark about half of the time,
// inside a 4-module white quiet zone.
QImage symbolImage(int modules, int moduleDots) {
  const int side = (modules + 8) * moduleDots;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  std::uint32_t state = 2024;
  for (int row = 0; row < modules; ++row) {
    for (int column = 0; column < modules; ++column) {
      state = state * 1664525u + 1013904223u;
      if ((state >> 31) == 0) continue;
      for (int y = 0; y < moduleDots; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine((row + 4) * moduleDots + y));
        for (int x = 0; x < moduleDots; ++x)
          line[(column + 4) * moduleDots + x] = 0xFF000000;
      }
    }
  }
  return image;
}

void rulersAndPng(benchmark::State& state, int modules, int moduleDots, double dpi) {
  ensureGuiApplication();
  const QImage symbol = symbolImage(modules, moduleDots);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QImage framed = kelm::Ruler::addRulers(symbol, dpi);
    const auto png = kelm::encodePng(framed, dpi);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

void rulersOnly(benchmark::State& state, int modules, int moduleDots, double dpi) {
  ensureGuiApplication();
  const QImage symbol = symbolImage(modules, moduleDots);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::Ruler::addRulers(symbol, dpi));
}

void pngOnly(benchmark::State& state, int modules, int moduleDots, double dpi) {
  ensureGuiApplication();
  const QImage framed = kelm::Ruler::addRulers(symbolImage(modules, moduleDots), dpi);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::encodePng(framed, dpi));
}

// QR version 4 (33 modules) at 6 dots: 246 × 246 at 300 DPI.
BENCHMARK_CAPTURE(rulersAndPng, qr246_300dpi, 33, 6, 300.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rulersOnly, qr246_300dpi, 33, 6, 300.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pngOnly, qr246_300dpi, 33, 6, 300.0)->Unit(benchmark::kMillisecond);
// QR version 40 (177 modules) at 24 dots: 4440 × 4440 at 1200 DPI.
BENCHMARK_CAPTURE(rulersAndPng, qr4440_1200dpi, 177, 24, 1200.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rulersOnly, qr4440_1200dpi, 177, 24, 1200.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pngOnly, qr4440_1200dpi, 177, 24, 1200.0)->Unit(benchmark::kMillisecond);

}  // namespace
