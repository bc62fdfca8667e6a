/*
 * Checks that a serial list file is read once and then reused. The fixture writes a 1000-row CSV
 * of serials, each with its own lot, and points a comboSerial workspace at it;
 * state.listScans.reads() counts the file reads. Layout edits reuse the rows unchanged, and data
 * edits check the rows against the design again without rereading the file. A rewritten file is
 * read again, and a removed one is refused with the file named.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/app_state.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::TempDir;
using testing::writeText;

// A list of `rows` serials with a lot of their own.
std::string ownLots(int rows, const std::string& serialPrefix = "S") {
  // Row i reads like "S100000,LA0" for i = 0 and "S100027,LB27" for i = 27, since 'A' + 27 % 26 is
  // 'B'; every serial and lot is distinct.
  std::string text = "serial,lot\n";
  for (int i = 0; i < rows; ++i) {
    text += serialPrefix + std::to_string(100000 + i) + ",L" + std::string(1, 'A' + i % 26) +
            std::to_string(i) + "\n";
  }
  return text;
}

class ListScansTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeText(list, ownLots(1000));
    state.appControllerProvider.update([&](const AppSettings& s) {
      return s.copyWith({.mode = AppMode::comboSerial,
                         .serialSource = SerialSource::list,
                         .serialListPath = list.string()});
    });
  }
  void edit(const AppSettings::Changes& changes) {
    state.appControllerProvider.update([&](const AppSettings& s) { return s.copyWith(changes); });
  }
  // When no batch exists this records a failure carrying the live sheet's refusal text, then
  // returns a static empty Batch so callers can still read its members.
  const Batch& batch() {
    const std::optional<Batch>& made = state.batchProvider.value();
    EXPECT_TRUE(made) << state.liveSheetProvider.value().refusal.value_or("");
    static const Batch none;
    return made ? *made : none;
  }

  TempDir dir;
  std::filesystem::path list = dir / "list.csv";
  AppState state;
};

TEST_F(ListScansTest, EditsOfTheLayoutNeitherReadNorCheckTheListAgain) {
  ASSERT_EQ(batch().runItems, 1000u);
  ASSERT_EQ(state.listScans.reads(), 1u);
  for (const double x : {0.4, 0.45, 0.5}) {
    // Each pass changes DPI and X dimension together, for example 400 dpi with 0.4 mm.
    edit({.dpi = x * 1000, .xDimensionMm = x});
    EXPECT_EQ(batch().runItems, 1000u);
  }
  edit({.batchColumns = 2, .pageFormat = PageFormat::letter});
  EXPECT_EQ(batch().runItems, 1000u);
  EXPECT_EQ(state.listScans.reads(), 1u);
}

TEST_F(ListScansTest, AnEditOfTheDataChecksTheListAgainWithoutReadingIt) {
  ASSERT_EQ(batch().runItems, 1000u);
  // A lot in the design and in every row: the rows' lots stand.
  edit({.data = state.appControllerProvider.state().data.copyWith({.lot = "DESIGN"})});
  // The first row's lot LA0 is in the 1D data even though the design now names DESIGN.
  EXPECT_NE(batch().items.front().oneDData->find("LA0"), std::string::npos);
  // Further AIs the rows cannot take with their serials: refused, naming the list.
  edit({.data = state.appControllerProvider.state().data.copyWith(
            {.extraAis = "(240)" + std::string(30, 'X')})});
  EXPECT_FALSE(state.batchProvider.value());
  EXPECT_TRUE(state.liveSheetProvider.value().refusal);
  // Clearing the extra AIs brings back the full run, and the read count below stays at one.
  edit({.data = state.appControllerProvider.state().data.copyWith({.extraAis = ""})});
  EXPECT_EQ(batch().runItems, 1000u);
  EXPECT_EQ(state.listScans.reads(), 1u);
}

TEST_F(ListScansTest, AChangedFileIsReadAgain) {
  ASSERT_EQ(batch().runItems, 1000u);
  writeText(list, ownLots(1500, "T"));
  // Only a layout edit follows the rewrite, yet the new 1500 rows with the T prefix are picked up
  // and the read count rises to two.
  edit({.xDimensionMm = 0.45});
  EXPECT_EQ(batch().runItems, 1500u);
  EXPECT_EQ(batch().items.front().serial(), "T100000");
  EXPECT_EQ(state.listScans.reads(), 2u);

  std::filesystem::remove(list);
  edit({.xDimensionMm = 0.5});
  // With the file gone there is no batch, and the refusal names list.csv.
  EXPECT_FALSE(state.batchProvider.value());
  EXPECT_NE(state.liveSheetProvider.value().refusal.value_or("").find("list.csv"),
            std::string::npos);
}

}  // namespace
}  // namespace kelm
