// Drawing a production run's serials: 1,000,000 from the kernel's random source, checked unique.
#include <benchmark/benchmark.h>

#include "labels/serial_generator.h"

namespace {

void BM_GenerateSerials(benchmark::State& state) {
  const kelm::SerialRequest request{.count = static_cast<std::size_t>(state.range(0)),
                                    .length = kelm::kDefaultSerialLength,
                                    .alphabet = kelm::SerialAlphabet::Digits};
  for (auto _ : state) benchmark::DoNotOptimize(kelm::generateSerials(request));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateSerials)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
