// What GS1's syntax dictionary costs: reading the file's text, building the records compiled in at
// build time (what a process does once, at first use), and holding an SGTIN element string to
// every rule.
#include <benchmark/benchmark.h>

#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1/element_rules.h"

namespace {

void BM_Gs1DictionaryParse(benchmark::State& state) {
  const std::string_view text = kelm::gs1DictionaryText();
  for (auto _ : state) benchmark::DoNotOptimize(kelm::parseGs1SyntaxDictionary(text));
}
BENCHMARK(BM_Gs1DictionaryParse)->Unit(benchmark::kMicrosecond);

// What a process pays at its first GS1 check: the records compiled in at build time.
void BM_Gs1DictionaryCompiled(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kelm::compiledGs1Dictionary());
}
BENCHMARK(BM_Gs1DictionaryCompiled)->Unit(benchmark::kMicrosecond);

void BM_Gs1ElementRules(benchmark::State& state) {
  const kelm::Gs1Elements elements = kelm::parseGs1Elements(
      "[01]09506000134352[17]271231[10]LOT42[7011]250131[716]AIC1[21]ABC123");
  kelm::gs1Dictionary();
  for (auto _ : state) kelm::checkGs1Elements(elements);
}
BENCHMARK(BM_Gs1ElementRules)->Unit(benchmark::kMicrosecond);

}  // namespace
