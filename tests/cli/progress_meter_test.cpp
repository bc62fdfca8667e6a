// The progress a long export shows on a terminal: its text, when it is shown, and that nothing is
// shown elsewhere.
#include "progress_meter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kelm::cli {
namespace {

// The rate is done over seconds: 12,000 in 2.0 s gives 6,000 items/s and 5 in 0.5 s gives 10,
// while 1 in 3.0 s shows 0, a whole rate; with nothing done in no time the rate is left off.
TEST(ProgressText, ItemsDoneOfTotalAndTheRate) {
  const std::vector<std::tuple<std::size_t, std::size_t, double, std::string>> cases = {
      {0, 12000, 0, "0 / 12,000 items"},
      {12000, 1000000, 2.0, "12,000 / 1,000,000 items · 6,000 items/s"},
      {5, 5, 0.5, "5 / 5 items · 10 items/s"},
      {1, 3, 3.0, "1 / 3 items · 0 items/s"},
  };
  for (const auto& [done, total, seconds, text] : cases) {
    EXPECT_EQ(progressText(done, total, seconds), text);
  }
}

struct Step {
  double time;
  std::size_t done;
};

struct MeterCase {
  std::string name;
  bool terminal;
  std::vector<Step> steps;
  double finishedAt;
  std::string shown;
};

TEST(ProgressMeter, ShowsOnATerminalAfterASecondAtMostTenTimesASecond) {
  // For the in-place case: 0.5 s is under a second and shows nothing, 1.0 s shows 10 at 10
  // items/s, 1.05 s is skipped as under a tenth of a second later, 1.2 s shows 12, 2.0 s shows 100
  // at 50 items/s, and finish repeats that line with a newline.
  const std::vector<MeterCase> cases = {
      {"a run of under a second shows nothing", true, {{0.3, 50}, {0.9, 100}}, 0.95, ""},
      {"not a terminal", false, {{1.0, 10}, {2.0, 20}, {3.0, 100}}, 3.5, ""},
      {"updated in place, the last count on a line of its own",
       true,
       {{0.5, 5}, {1.0, 10}, {1.05, 11}, {1.2, 12}, {2.0, 100}},
       2.0,
       "\r10 / 100 items · 10 items/s"
       "\r12 / 100 items · 10 items/s"
       "\r100 / 100 items · 50 items/s"
       "\r100 / 100 items · 50 items/s\n"},
      // A shorter line covers the longer one before it.
      {"a slower rate",
       true,
       {{1.0, 1000}, {10.0, 1000}},
       10.0,
       "\r1,000 / 1,000 items · 1,000 items/s"
       "\r1,000 / 1,000 items · 100 items/s  "
       "\r1,000 / 1,000 items · 100 items/s  \n"},
  };
  for (const MeterCase& c : cases) {
    std::ostringstream out;
    double now = 0;
    {
      // The clock reads now by reference, so each step moves the meter's time without any real
      // wait.
      ProgressMeter meter(out, c.terminal, 100, [&] { return now; });
      for (const Step& step : c.steps) {
        now = step.time;
        // The total stays 100 until a count passes it, as in the 1,000-item case.
        meter.update(step.done, step.done > 100 ? step.done : 100);
      }
      now = c.finishedAt;
      meter.finish();
      meter.finish();  // once
      EXPECT_EQ(out.str(), c.shown) << c.name;
    }
    EXPECT_EQ(out.str(), c.shown) << c.name << ": the meter's end adds nothing more";
  }
}

}  // namespace
}  // namespace kelm::cli
