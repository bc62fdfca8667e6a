// Costs paid on every keystroke: resolving the data source and sizing the symbol.
#include <benchmark/benchmark.h>

#include "models/app_settings.h"
#include "sizing/sizer.h"

namespace {

using kelm::DataSourceInput;
using kelm::DataSourceKind;
using kelm::EncodeConfig;
using kelm::Symbology;

// Each case returns a sample payload for that symbology; any other value reached by DenseRange(0,
// 6) below gets the GS1 Digital Link URL.
std::string payloadFor(Symbology s) {
  switch (s) {
    case Symbology::gs1_128:
      return "(01)80614141123458(21)6789";
    case Symbology::code128:
      return "ABC-12345678";
    case Symbology::code39:
      return "KELM-0042";
    case Symbology::ean13:
      return "4006381333931";
    case Symbology::upcA:
      return "036000291452";
    default:
      return "https://id.gs1.org/01/80614141123458/21/6789";
  }
}

void BM_SizerCompute(benchmark::State& state) {
  // The benchmark argument is cast to the enum directly, so arguments 0 to 6 each time one
  // symbology, labelled with its name in the report.
  const auto symbology = static_cast<Symbology>(state.range(0));
  EncodeConfig config;
  config.symbology = symbology;
  config.data = payloadFor(symbology);
  state.SetLabel(std::string(kelm::label(symbology)));
  // DoNotOptimize keeps the computed size live, so the compiler cannot drop the call as unused.
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::Sizer::compute(config));
}
BENCHMARK(BM_SizerCompute)->DenseRange(0, 6);

void BM_Resolve(benchmark::State& state) {
  DataSourceInput input;
  // Every other field keeps its default, so each run differs only in the data source kind.
  input.kind = static_cast<DataSourceKind>(state.range(0));
  state.SetLabel(std::string(kelm::label(input.kind)));
  for (auto _ : state)
    benchmark::DoNotOptimize(input.resolve());
}
BENCHMARK(BM_Resolve)->DenseRange(0, 2);

void BM_ResolveSgtinFormats(benchmark::State& state) {
  DataSourceInput input;
  // Here the kind stays at its default and only the SGTIN format varies, over arguments 0 to 2.
  input.sgtinFormat = static_cast<kelm::SgtinFormat>(state.range(0));
  state.SetLabel(std::string(kelm::label(input.sgtinFormat)));
  for (auto _ : state)
    benchmark::DoNotOptimize(input.resolve());
}
BENCHMARK(BM_ResolveSgtinFormats)->DenseRange(0, 2);

// GS1 DataMatrix of a pharma pack: GTIN, expiry, lot and serial.
void BM_SizerComputeGs1DataMatrix(benchmark::State& state) {
  EncodeConfig config;
  config.symbology = Symbology::dataMatrix;
  config.gs1 = true;
  // The bracketed element string is read as GS1 data because gs1 is set above.
  config.data = "[01]80614141123458[17]271231[10]ABC123[21]6789";
  for (auto _ : state)
    benchmark::DoNotOptimize(kelm::Sizer::compute(config));
}
BENCHMARK(BM_SizerComputeGs1DataMatrix);

// The same data typed in: resolving runs GS1's checks through zint.
void BM_ResolveGs1LotAndExpiry(benchmark::State& state) {
  // The input is built once, outside the loop, so each iteration times resolve alone.
  const DataSourceInput input = DataSourceInput{}.copyWith(
      {.lot = "ABC123", .expiry = "271231", .sgtinFormat = kelm::SgtinFormat::elementString});
  for (auto _ : state)
    benchmark::DoNotOptimize(input.resolve());
}
BENCHMARK(BM_ResolveGs1LotAndExpiry);

}  // namespace
