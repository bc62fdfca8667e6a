// The peak resident memory of a benchmark: the process's high-water mark is reset before the
// benchmark and read after it (Linux: /proc/self/clear_refs and VmHWM).
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kelm::bench {

// Starts a new high-water mark at the memory resident now.
inline void resetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The high-water mark in MiB since the last reset (or the process's start); 0 when unknown.
inline double peakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    double kib = 0;
    fields >> kib;
    return kib / 1024;
  }
  return 0;
}

}  // namespace kelm::bench
