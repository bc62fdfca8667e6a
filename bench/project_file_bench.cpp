// Reading a 16 MiB project file, the largest accepted, in the shapes that once took quadratic
// time: many keys at the top, in a section, inside a member, and one member again and again.
// Each must read in well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "state/project_io.h"

namespace {

constexpr std::size_t kBytes = 16 * 1024 * 1024 - 64;

std::string repeated(const std::string& head, const std::string& item, const std::string& tail,
                     bool numbered) {
  std::string text = head;
  for (std::size_t i = 0; text.size() + item.size() + tail.size() + 8 < kBytes; ++i) {
    if (i > 0) text += ',';
    text += numbered ? "\"k" + std::to_string(i) + "\": " + item : item;
  }
  return text + tail;
}

void readProject(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelm::ProjectIo::read(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ProjectKeysAtTheTop(benchmark::State& state) {
  readProject(state, repeated("{", "1", "}", true));
}
void BM_ProjectKeysInASection(benchmark::State& state) {
  readProject(state, repeated(R"({"print": {)", "1", "}}", true));
}
void BM_ProjectKeysInAMember(benchmark::State& state) {
  readProject(state, repeated(R"({"print": {"dpi": {)", "1", "}}}", true));
}
void BM_ProjectOneMemberRepeated(benchmark::State& state) {
  readProject(state, repeated(R"({"print": {)", R"("dpi": 600)", "}}", false));
}
BENCHMARK(BM_ProjectKeysAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectKeysInASection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectKeysInAMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectOneMemberRepeated)->Unit(benchmark::kMillisecond);

}  // namespace
