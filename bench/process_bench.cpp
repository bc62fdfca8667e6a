// One export as a whole process, `kelm export` beside zint's own command drawing the same symbol
// at the same module size, in the same run: wall time per process (the benchmark's time), its
// CPU (user + system) and the PNG's bytes as counters. (A spawned child's ru_maxrss counts the
// benchmark's own pages, so peak memory is measured with /usr/bin/time -v instead.)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProcessCost {
  double wallSeconds;
  double cpuSeconds;
};

ProcessCost runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed");
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& args,
                 const fs::path& output) {
  double cpu = 0;
  for (auto _ : state) {
    const ProcessCost cost = runProcess(args);
    state.SetIterationTime(cost.wallSeconds);
    cpu += cost.cpuSeconds;
  }
  state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(output));
}

fs::path scratch(const char* name) {
  return fs::temp_directory_path() / name;
}

// The largest QR Code (version 40 at level L, 2953 bytes) with 0.5 mm modules at 1200 DPI: 24 dots
// a module, zint's scale 12. Kelm adds the payload as a caption and the rulers.
std::string version40Payload() {
  std::string payload;
  while (payload.size() < 2953) payload += "https://id.gs1.org/01/80614141123458/21/";
  payload.resize(2953);
  return payload;
}

void kelmVersion40(benchmark::State& state) {
  const fs::path out = scratch("kelm-bench-v40.png");
  timeProcess(state,
              {KELM_CLI, "export", "--set", "data.kind=rawText", "--set",
               "workspace.errorCorrection=low", "--set", "print.dpi=1200", "--set",
               "print.xDimensionMm=0.5", "--set", "data.rawText=" + version40Payload(), "-o",
               out.string()},
              out);
}

void zintVersion40(benchmark::State& state) {
  const fs::path out = scratch("zint-bench-v40.png");
  const fs::path input = scratch("zint-bench-v40.txt");
  std::ofstream(input) << version40Payload();
  timeProcess(state,
              {"zint", "-b", "58", "--secure=1", "--vers=40", "--scale=12",
               "--input=" + input.string(), "-o", out.string()},
              out);
}

// The default workspace: QR version 4, 0.5 mm modules at 300 DPI (zint's scale 3), with caption
// and rulers in Kelm's.
void kelmDefault(benchmark::State& state) {
  const fs::path out = scratch("kelm-bench-default.png");
  timeProcess(state, {KELM_CLI, "export", "-o", out.string()}, out);
}

void zintDefault(benchmark::State& state) {
  const fs::path out = scratch("zint-bench-default.png");
  timeProcess(state,
              {"zint", "-b", "58", "--scale=3", "-d",
               "https://id.gs1.org/01/80614141123458/21/6789", "-o", out.string()},
              out);
}

#define PROCESS_BENCHMARK(function)        \
  BENCHMARK(function)                      \
      ->UseManualTime()                    \
      ->Unit(benchmark::kMillisecond)      \
      ->Iterations(20)                     \
      ->Repetitions(5)                     \
      ->ReportAggregatesOnly()

PROCESS_BENCHMARK(kelmVersion40);
PROCESS_BENCHMARK(zintVersion40);
PROCESS_BENCHMARK(kelmDefault);
PROCESS_BENCHMARK(zintDefault);

}  // namespace
