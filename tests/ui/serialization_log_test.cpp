// The serialization log panel and its full-log sheet: count lines, row numbering, and the text
// that "Copy all" and "Save .txt" hand on.
#include "ui/serialization_log.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>

#include "window_support.h"

namespace kelm {
namespace {

using testing::FakeDialogs;

// A twoDSerial workspace of `count` items.
void makeSheet(AppState& state, std::int64_t count) {
  // Sets twoDSerial mode with a batch of `count` items; the parameterised test then asserts that
  // the log provider holds exactly `count` entries.
  state.appControllerProvider.update([count](const AppSettings& s) {
    return s.copyWith({.mode = AppMode::twoDSerial, .batchCount = count});
  });
}

// Reads a row's display-role text, the string a list view would show for it.
QString row(const LogRowsModel& rows, int index) {
  return rows.data(rows.index(index), Qt::DisplayRole).toString();
}

// For each log size, the expected count line, the number of rows the panel shows, and the first
// row's number prefix in the panel and in the full sheet.
struct LogCase {
  std::int64_t entries;
  QString countLine;
  int previewRows;
  QString firstRowStart;  // the first row up to the entry
  QString sheetFirstRowStart;
};

void PrintTo(const LogCase& c, std::ostream* out) {
  *out << c.entries << " entries";
}

class SerializationLogCounts : public ::testing::TestWithParam<LogCase> {};

TEST_P(SerializationLogCounts, CountLineRowsAndSheet) {
  const LogCase& c = GetParam();
  AppState state;
  FakeDialogs dialogs;
  makeSheet(state, c.entries);
  SerializationLog panel(state, dialogs, {});
  EXPECT_EQ(panel.countText(), c.countLine);
  EXPECT_EQ(panel.rows().rowCount(), c.previewRows);
  const std::vector<std::string>& log = state.serialLogProvider.value();
  ASSERT_EQ(log.size(), static_cast<std::size_t>(c.entries));
  EXPECT_EQ(row(panel.rows(), 0), c.firstRowStart + QString::fromStdString(log[0]));
  // The number before the ".  " separator on the last shown row equals the row count, so the
  // panel's numbering runs unbroken up to its cap.
  EXPECT_EQ(row(panel.rows(), c.previewRows - 1).section(".  ", 0, 0).trimmed(),
            QString::number(c.previewRows));
  EXPECT_TRUE(panel.openButton()->isEnabled());

  // The sheet takes the provider's log directly and lists every entry, not only the panel's first
  // 300.
  SerialLogSheet sheet(nullptr, state.serialLogProvider.get(), dialogs, {});
  EXPECT_EQ(sheet.title(),
            "Serialization Log — " + QString::number(c.entries) + " codes (full GS1 Digital Link)");
  EXPECT_EQ(sheet.rows().rowCount(), c.entries);
  EXPECT_EQ(row(sheet.rows(), 0), c.sheetFirstRowStart + QString::fromStdString(log[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SerializationLogCounts,
    ::testing::Values(
        LogCase{1, "1 code · full encoded link", 1, "1.  ", "1.  "},
        LogCase{24, "24 codes · full encoded link", 24, " 1.  ", " 1.  "},
        LogCase{300, "300 codes · full encoded link", 300, "  1.  ", "  1.  "},
        LogCase{301, "301 codes · full encoded link · first 300", 300, "  1.  ", "  1.  "},
        LogCase{1000, "1000 codes · full encoded link · first 300", 300, "  1.  ", "   1.  "}));

TEST(SerializationLog, EmptyLogDisablesTheFullLog) {
  AppState state;
  FakeDialogs dialogs;
  state.appControllerProvider.update([](const AppSettings& s) {
    // Raw text left empty gives a workspace with no codes.
    return s.copyWith({.mode = AppMode::twoD,
                       .data = s.data.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  });
  SerializationLog panel(state, dialogs, {});
  EXPECT_EQ(panel.countText(), "No codes in this workspace.");
  EXPECT_EQ(panel.rows().rowCount(), 0);
  EXPECT_FALSE(panel.openButton()->isEnabled());
}

TEST(SerializationLog, FollowsTheWorkspaceLive) {
  AppState state;
  FakeDialogs dialogs;
  SerializationLog panel(state, dialogs, {});
  // A fresh state starts with one code; the same panel must update after makeSheet, without being
  // rebuilt.
  EXPECT_EQ(panel.countText(), "1 code · full encoded link");
  makeSheet(state, 120);
  EXPECT_EQ(panel.countText(), "120 codes · full encoded link");
  // At 120 entries, numbers pad to three digits, so row 1 carries two leading spaces and row 120
  // none.
  EXPECT_TRUE(row(panel.rows(), 0).startsWith("  1.  "));
  EXPECT_TRUE(row(panel.rows(), 119).startsWith("120.  "));
}

TEST(SerialLogSheet, CopyAllAndSaveHandOnTheNumberedText) {
  auto log = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  FakeDialogs dialogs;
  std::optional<std::string> saved;
  SerialLogSheet sheet(nullptr, log, dialogs, [&](const std::string& text) { saved = text; });
  // Entries are numbered from 1 with a tab before each entry, and lines are joined by newlines
  // with none after the last.
  EXPECT_EQ(sheet.text(), "1\ta\n2\tb");
  sheet.button("Copy all")->click();
  EXPECT_EQ(dialogs.clipboardText, "1\ta\n2\tb");
  sheet.button("Save .txt")->click();
  EXPECT_EQ(saved, "1\ta\n2\tb");
  ASSERT_NE(sheet.button("Done"), nullptr);
  // The sheet keeps the log it opened with.
  EXPECT_EQ(sheet.title(), "Serialization Log — 2 codes (full GS1 Digital Link)");
}

}  // namespace
}  // namespace kelm
