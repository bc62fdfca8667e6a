// `kelm verify` of a 5,000-item serialized Data Matrix sheet PDF against its design: every page
// rendered, every code found, reconciled, measured and graded (goal: 60 s). Its peak memory is
// reported beside the time; the whole command's is measured with /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "exports/export_actions.h"
#include "models/app_settings.h"
#include "peak_memory.h"
#include "verify/expected_items.h"
#include "verify/verify_files.h"
#include "verify/verify_outcome.h"

namespace {

using kelm::AppMode;
using kelm::AppSettings;

const AppSettings kSheet = AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                                                   .twoDSymbology = kelm::Symbology::dataMatrix,
                                                   .batchCount = 5000});

void verifySheet(benchmark::State& state) {
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "kelm-verify-bench.pdf";
  kelm::ExportActions::exportBatchPdfTo(kSheet, pdf);
  kelm::bench::resetPeakMemory();
  std::size_t found = 0;
  bool reconciles = false;
  for (auto _ : state) {
    std::vector<kelm::ExpectedSymbol> expected = kelm::expectedFromDesign(kSheet);
    kelm::VerifyOptions options;
    options.smallestModuleMm = expected.front().xDimensionMm;
    const kelm::VerifyOutcome outcome = kelm::verifyOutcome(
        {pdf.string()}, kelm::verifyFiles({pdf.string()}, options), "sheet", std::move(expected), true);
    found = outcome.readableCount();
    reconciles = outcome.passes();
  }
  state.counters["codes"] = static_cast<double>(found);
  state.counters["reconciles"] = reconciles ? 1 : 0;
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  std::filesystem::remove(pdf);
}
BENCHMARK(verifySheet)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
