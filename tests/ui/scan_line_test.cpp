// The readout's scan line: the preview's print decoded back off the window's thread.
#include <gtest/gtest.h>

#include "preview_support.h"
#include "ui/home_page.h"
#include "ui/size_readout.h"
#include "window_support.h"

namespace kelm {
namespace {

TEST(ScanLine, ThePrintReadsBackWithItsGradeAndASheetHasNone) {
  AppState state;
  testing::FakeDialogs dialogs;
  HomePage page{state, dialogs};
  // The decode of the print comes back off the window's thread, so settle must succeed before the
  // scan line is read; the default state reads back at grade A.
  ASSERT_TRUE(testing::settle(*page.preview()));
  EXPECT_EQ(page.readout()->scanLineText(), QString::fromUtf8("Reads back · grade A"));
  state.appControllerProvider.update(
      [](const AppSettings& s) { return s.copyWith({.mode = AppMode::combo}); });
  // After switching to combo, the preview settles again and the same grade line is expected.
  ASSERT_TRUE(testing::settle(*page.preview()));
  EXPECT_EQ(page.readout()->scanLineText(), QString::fromUtf8("Reads back · grade A"));
  state.appControllerProvider.update(
      [](const AppSettings& s) { return s.copyWith({.mode = AppMode::twoDSerial, .batchCount = 4}); });
  ASSERT_TRUE(testing::settle(*page.preview()));
  // A serial sheet of four items shows an empty scan line rather than a grade.
  EXPECT_EQ(page.readout()->scanLineText(), QString());
}

}  // namespace
}  // namespace kelm
