/*
 * Draws a one-line progress count on a terminal, rewritten in place after a carriage return.
 * update records the count and redraws only after a quiet start and at most once per interval.
 * finish draws the last count and ends the line, but only if something was shown. The clock is
 * passed in, and the start time is read at construction.
 */
#include "progress_meter.h"

#include <chrono>
#include <cmath>

#include "models/number_format.h"

namespace kelm::cli {

std::string progressText(std::size_t done, std::size_t total, double seconds) {
  std::string text = groupedThousands(done) + " / " + groupedThousands(total) + " items";
  // No rate is shown at zero elapsed time, which would divide by zero; for example, 1500 done in 2
  // seconds gives 750 items/s.
  if (seconds > 0) {
    text += " · " + groupedThousands(static_cast<unsigned long long>(std::llround(done / seconds))) +
            " items/s";
  }
  return text;
}

double ProgressMeter::steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressMeter::ProgressMeter(std::ostream& out, bool terminal, std::size_t total, Clock clock)
    : out_(out), terminal_(terminal), total_(total), clock_(std::move(clock)), start_(clock_()) {}

void ProgressMeter::update(std::size_t done) {
  done_ = done;
  // The count is kept even off a terminal or after finish, but nothing is drawn.
  if (!terminal_ || finished_) return;
  const double now = clock_();
  if (now - start_ < kQuietSeconds) return;
  if (shown_ && now - shownAt_ < kIntervalSeconds) return;
  show(now);
}

void ProgressMeter::finish() {
  if (finished_) return;
  finished_ = true;
  if (!shown_) return;
  show(clock_());
  out_ << "\n" << std::flush;
}

void ProgressMeter::show(double now) {
  std::string line = progressText(done_, total_, now - start_);
  const std::size_t length = line.size();
  // Padding to the widest line drawn so far makes a shorter line fully cover the previous one.
  if (length < width_) line.append(width_ - length, ' ');
  width_ = std::max(width_, length);
  out_ << "\r" << line << std::flush;
  shownAt_ = now;
  shown_ = true;
}

}  // namespace kelm::cli
