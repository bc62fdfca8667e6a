// How far a long export has come, shown on standard error while it runs when that is a terminal.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace kelm::cli {

// "12,000 / 1,000,000 items · 2,400 items/s": `done` of `total` items after `seconds`.
std::string progressText(std::size_t done, std::size_t total, double seconds);

// Shows progressText in place (each line starting with "\r") once the export has run a second,
// at most ten times a second, and ends the line when finished. Writes nothing at all unless
// `terminal`, so redirected error output holds only messages.
class ProgressMeter {
 public:
  using Clock = std::function<double()>;  // seconds, from any fixed point

  static constexpr double kQuietSeconds = 1.0;
  static constexpr double kIntervalSeconds = 0.1;

  ProgressMeter(std::ostream& out, bool terminal, std::size_t total, Clock clock = steadySeconds);
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;
  ~ProgressMeter() { finish(); }

  void update(std::size_t done);
  // update() for a run whose size is known only once it has begun.
  void update(std::size_t done, std::size_t total) {
    total_ = total;
    update(done);
  }
  // Shows the last count and ends the line, if anything was shown; once.
  void finish();

  static double steadySeconds();

 private:
  void show(double now);

  std::ostream& out_;
  bool terminal_;
  std::size_t total_;
  Clock clock_;
  double start_;
  double shownAt_ = 0;
  bool shown_ = false;
  bool finished_ = false;
  std::size_t done_ = 0;
  std::size_t width_ = 0;  // of the longest line shown, so a shorter one covers it
};

}  // namespace kelm::cli
