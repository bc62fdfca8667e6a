// Production runs: drawing 1,000,000 serials from the kernel's random source, checked unique, and
// reading and checking a list of as many.
#include <benchmark/benchmark.h>

#include "labels/serial_generator.h"
#include "labels/serial_list.h"
#include "peak_memory.h"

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

namespace {

// Reading and checking a list of 1,000,000 rows: serial, lot and expiry, with a BOM and CRLF.
void BM_ParseSerialList(benchmark::State& state) {
  const std::string serials = kelm::generateSerials({.count = 1'000'000, .length = 16});
  std::string list = "\xEF\xBB\xBFserial,lot,expiry\r\n";
  list.reserve(serials.size() + 1'000'000 * 16);
  for (std::size_t at = 0; at < serials.size(); at += 17) {
    list.append(serials, at, 16);
    list += ",LOT42,271231\r\n";
  }
  kelm::bench::resetPeakMemory();
  for (auto _ : state) benchmark::DoNotOptimize(kelm::parseSerialList(list));
  // The list's own text included, as the command line holds it while it reads it.
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_ParseSerialList)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
