// The vector exports from settings to bytes: the SVG and the single-code PDF of the default
// workspace, and the 5,000-item batch sheet of comboSerial (a QR and a GS1-128 per cell), whole
// and split into its cell preparation (the parallel part) and the rest.
#include <benchmark/benchmark.h>

#include "labels/batch.h"
#include "models/app_settings.h"
#include "formats/pdf/batch_cell.h"
#include "formats/pdf/batch_pdf.h"
#include "state/derived_values.h"
#include "exports/export_actions.h"

namespace {

using kelm::AppMode;
using kelm::AppSettings;
using kelm::ExportActions;

const AppSettings kSheet =
    AppSettings{}.copyWith({.mode = AppMode::comboSerial, .batchCount = 5000});

void svgExport(benchmark::State& state) {
  const AppSettings settings;
  const auto size = kelm::singleSizeFor(settings);
  for (auto _ : state)
    benchmark::DoNotOptimize(ExportActions::exportSvg(settings, size));
}
BENCHMARK(svgExport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void singlePdfExport(benchmark::State& state) {
  const AppSettings settings;
  const auto size = kelm::singleSizeFor(settings);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto pdf = ExportActions::exportPdf(settings, size);
    bytes = pdf->bytes.size();
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(singlePdfExport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Settings to PDF bytes: the batch built, every cell encoded, the document written.
void sheetPdf(benchmark::State& state, const AppSettings& sheet) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto pdf = ExportActions::exportBatchPdf(sheet);
    bytes = pdf->bytes.size();
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(sheetPdf, batchSheetPdf5000, kSheet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
// The same sheet as a regulated pack prints it: every item with its lot and expiry, at an
// X-dimension that lets the longer GS1-128 fit the page (0.5 mm would make it 188 mm wide).
BENCHMARK_CAPTURE(sheetPdf, batchSheetPdf5000LotAndExpiry,
                  kSheet.copyWith({.data = kSheet.data.copyWith({.lot = "ABC123",
                                                                 .expiry = "271231"}),
                                   .xDimensionMm = 0.33}))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The parallel part alone, on one thread: encoding and laying out all 5,000 cells.
void batchCellsOneThread(benchmark::State& state) {
  const auto batch = kelm::buildBatchFor(kSheet);
  const kelm::SheetCell cell = batch->cell();
  const auto font = kelm::MonoFont::open();
  for (auto _ : state) {
    for (const kelm::BatchItem& item : batch->items) {
      benchmark::DoNotOptimize(kelm::BatchCell::prepare(*batch, cell, item, *font));
    }
  }
}
BENCHMARK(batchCellsOneThread)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
