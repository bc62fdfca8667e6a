// The serial register: issuing a run of 1,000,000 serials (a serial list's, with a lot) into a new
// SQLite register, one transaction with its collision check, and a continued sequence of as many
// after it. Each iteration starts from an empty register file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "labels/serial_generator.h"
#include "peak_memory.h"
#include "register/serial_register.h"

namespace {

// mkdtemp fills in the XXXXXX in place, which is why it is given the string's own writable buffer.
// The register file is not created here, and callers delete the whole directory afterwards.
std::filesystem::path freshRegister() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(pattern) / "register.sqlite";
}

// Both benchmarks issue every job with these same fixed facts.
kelm::reg::JobFacts facts() {
  return {.command = "export", .target = "run.pdf", .scope = "01:80614141123458",
          .gtin = "80614141123458", .started = "2026-03-01T09:30:00.000+01:00",
          .timeZone = "+01:00"};
}

void BM_IssueListIntoRegister(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  // The loop below reads this text in steps of 17 and takes 16 characters each time, so the stride
  // must stay length + 1.
  const std::string serials = kelm::generateSerials({.count = count, .length = 16});
  kelm::bench::resetPeakMemory();
  for (auto _ : state) {
    // Creating the directory is left out of the timing. Opening the register, issuing and closing
    // it are all timed.
    state.PauseTiming();
    const std::filesystem::path file = freshRegister();
    state.ResumeTiming();
    {
      kelm::reg::SerialRegister book = kelm::reg::SerialRegister::open(file.string());
      const kelm::reg::IssuedJob job = book.issue(kelm::reg::IssueRequest{
          .job = facts(), .serials = [&](const kelm::reg::SerialSink& sink) {
            // One item is reused for every row: only its serial is reassigned, and lot and expiry
            // stay the same for each row.
            kelm::reg::IssuedSerial item{.lot = "LOT42", .expiry = "271231"};
            for (std::size_t at = 0; at < serials.size(); at += 17) {
              item.serial.assign(serials, at, 16);
              sink(item);
            }
          }});
      benchmark::DoNotOptimize(job.id);
    }
    state.PauseTiming();
    std::filesystem::remove_all(file.parent_path());
    state.ResumeTiming();
  }
  // Peak memory was reset after the serials were generated, so the figure covers the timed runs.
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
// Each repetition is a single full issue of a million serials into a new file.
BENCHMARK(BM_IssueListIntoRegister)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ContinueSequenceInRegister(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  kelm::bench::resetPeakMemory();
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path file = freshRegister();
    kelm::reg::SerialRegister book = kelm::reg::SerialRegister::open(file.string());
    // An untimed first issue of 1000 gives the timed issue an existing sequence to continue.
    // Opening the register is also untimed here, unlike in the list benchmark.
    book.issue({.job = facts(), .continued = kelm::reg::ContinuedSequence{.padding = 7, .count = 1000}});
    state.ResumeTiming();
    const kelm::reg::IssuedJob job = book.issue(
        {.job = facts(), .continued = kelm::reg::ContinuedSequence{.padding = 7, .count = count}});
    benchmark::DoNotOptimize(job.start);
    state.PauseTiming();
    std::filesystem::remove_all(file.parent_path());
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = kelm::bench::peakMemoryMiB();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ContinueSequenceInRegister)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
