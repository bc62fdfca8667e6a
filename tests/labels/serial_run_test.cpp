// A run made part by part: every part holds the items the whole run holds there, laid out in the
// cell the whole run needs.
#include "labels/serial_run.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::TempDir;

const SerialRun& madeRun(const std::variant<SerialRun, std::string>& run) {
  if (const std::string* refusal = std::get_if<std::string>(&run)) {
    throw std::runtime_error("no run: " + *refusal);
  }
  return std::get<SerialRun>(run);
}

// A list of `rows` serials of three lots; one serial far longer than the rest, near the end,
// takes more caption lines than any of the first part's.
std::string listText(int rows) {
  // A header row, then one serial,lot row for each of the `rows` serials.
  std::string text = "serial,lot\n";
  for (int i = 0; i < rows; ++i) {
    // With 40 rows only i = 37 takes the long form, LONGSERIAL1000000037; every other serial is
    // short, S0 to S39.
    const std::string serial =
        i == rows - 3 ? "LONGSERIAL" + std::to_string(1000000000 + i) : "S" + std::to_string(i);
    // Multiples of 7 are checked first, so i = 0 and i = 35 get L2, i = 5 gets L3 and most rows
    // get L1; equal lots are scattered through the list rather than kept together.
    text += serial + ",L" + std::to_string(i % 7 == 0 ? 2 : i % 5 == 0 ? 3 : 1) + "\n";
  }
  return text;
}

// Pairs settings with a name so each failure message says which run failed.
struct RunCase {
  std::string name;
  AppSettings settings;
};

TEST(SerialRun, EachPartHoldsTheWholeRunsItemsThereInTheWholeRunsCell) {
  const TempDir dir;
  testing::writeText(dir / "list.csv", listText(40));
  const AppSettings list =
      AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                              .twoDSymbology = Symbology::dataMatrix,
                              .data = AppSettings{}.data.copyWith(
                                  {.sgtinFormat = SgtinFormat::elementString}),
                              .serialSource = SerialSource::list,
                              .serialListPath = (dir / "list.csv").string()});
  // The running-number case starts at 95 with padding 0 and has the same 40 items as the list
  // case, so both fit the same ranges below.
  const std::vector<RunCase> cases = {
      {"list run", list},
      {"running numbers on a combined sheet",
       AppSettings{}.copyWith({.mode = AppMode::comboSerial, .batchStart = 95, .batchCount = 40,
                               .batchPadding = 0})},
  };
  for (const RunCase& c : cases) {
    // The batch built in one go is the reference every part is compared against.
    const std::optional<Batch> whole = buildBatchFor(c.settings);
    ASSERT_TRUE(whole) << c.name;
    const auto made = SerialRun::of(c.settings);
    const SerialRun& run = madeRun(made);
    ASSERT_EQ(run.size(), 40u) << c.name;
    // The run's layout holds no items; it carries only the grid and cell worked out for the whole
    // run.
    EXPECT_TRUE(run.layout().items.empty()) << c.name;
    EXPECT_EQ(run.layout().runGrid(), whole->grid()) << c.name;
    // Three touching parts cover items 0 to 40. {39, 99} runs past the end and must be clipped to
    // the single item 39.
    for (const auto& range : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 16}, {16, 32}, {32, 40}, {39, 99}}) {
      const std::size_t first = range.first;
      const std::size_t last = range.second;
      const Batch part = run.batch(first, last);
      // For {39, 99} this gives end = 40, so the expected slice is just whole->items[39].
      const std::size_t end = std::min<std::size_t>(last, 40);
      EXPECT_EQ(part.items, std::vector<BatchItem>(whole->items.begin() + first,
                                                   whole->items.begin() + end))
          << c.name << " from " << first;
      EXPECT_EQ(part.firstItem, first) << c.name;
      // runItems is the whole run's count, 40, whatever part is asked for.
      EXPECT_EQ(part.runItems, 40u) << c.name;
      // A part's cell is sized for the whole run, not for its own items, so every part prints in
      // the same cell.
      EXPECT_EQ(part.cell(), whole->cell()) << c.name << " from " << first;
      std::vector<BatchItem> visited;
      run.forEach(first, last, [&](std::size_t index, const BatchItem& item) {
        // forEach passes absolute indices, so the k-th visit from `first` must have index first +
        // k.
        EXPECT_EQ(index, first + visited.size());
        visited.push_back(item);
      });
      EXPECT_EQ(visited, part.items) << c.name;
    }
  }
  // The list's long serial makes its run's captions longer than its first part's would be.
  const Batch firstPart = madeRun(SerialRun::of(list)).batch(0, 16);
  EXPECT_GT(firstPart.twoDCaptionLines,
            Batch::fromItems(firstPart.items, {.twoDSymbology = Symbology::dataMatrix,
                                               .twoDGs1 = true})
                .twoDCaptionLines);
}

// The groups are keyed by distinct lot values: L1 first appears at 0, L2 at 2 and L3 at 4. The
// later D (L1) and F (L2) start no new group.
TEST(SerialRun, NamesTheFirstItemOfEachSetOfListValues) {
  const TempDir dir;
  testing::writeText(dir / "list.csv", "serial,lot\nA,L1\nB,L1\nC,L2\nD,L1\nE,L3\nF,L2\n");
  const auto run = SerialRun::of(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial,
       .serialSource = SerialSource::list,
       .serialListPath = (dir / "list.csv").string()}));
  EXPECT_EQ(madeRun(run).firstOfEachGroup(), (std::vector<std::size_t>{0, 2, 4}));
  // Without a list, the whole run is a single group starting at 0.
  EXPECT_EQ(madeRun(SerialRun::of(AppSettings{}.copyWith({.mode = AppMode::twoDSerial})))
                .firstOfEachGroup(),
            std::vector<std::size_t>{0});
}

TEST(SerialRun, RefusesAsTheBatchDoes) {
  const TempDir dir;
  testing::writeText(dir / "list.csv", "A1\nA1\n");
  // There are three refusals: a list whose two lines are the same, a list file that does not
  // exist, and numbering from Batch::kMaxNumber with two items.
  for (const AppSettings& s :
       {AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                                .serialSource = SerialSource::list,
                                .serialListPath = (dir / "list.csv").string()}),
        AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                                .serialSource = SerialSource::list,
                                .serialListPath = (dir / "none.csv").string()}),
        AppSettings{}.copyWith(
            {.mode = AppMode::twoDSerial, .batchStart = Batch::kMaxNumber, .batchCount = 2})}) {
    const auto run = SerialRun::of(s);
    ASSERT_TRUE(std::holds_alternative<std::string>(run));
    // The run must refuse with the same text that batchRefusal gives, and buildBatchFor must
    // refuse the same settings.
    EXPECT_EQ(std::get<std::string>(run), batchRefusal(s));
    EXPECT_FALSE(buildBatchFor(s));
  }
}

}  // namespace
}  // namespace kelm
