/*
 * Checks combinedLabelFor, which in combo mode pairs a GS1-128 symbol carrying the element string
 * with a 2D symbol carrying the same AIs as a Digital Link. The label's outer size in dots and
 * millimetres is the two drawn images plus padding and a gap, stacked or side by side. The label
 * is absent when the serial is empty or the mode is not combo.
 */
#include <gtest/gtest.h>

#include "labels/combined_label.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

// Default settings switched to combo mode. Each test varies single fields from here through
// copyWith.
const AppSettings kCombo = AppSettings{}.copyWith({.mode = AppMode::combo});

TEST(CombinedLabel, DefaultComboCarriesElementStringAndDigitalLink) {
  const auto label = combinedLabelFor(kCombo);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->oneD.symbology, Symbology::gs1_128);
  // The encoded data keeps AIs in square brackets, while shownText puts them in parentheses.
  EXPECT_EQ(label->oneD.data, "[01]80614141123458[21]6789");
  EXPECT_EQ(label->oneD.shownText(), "(01)80614141123458(21)6789");
  EXPECT_EQ(label->oneD.logoSideMm, 0.0);
  EXPECT_EQ(label->oneDSize.versionLabel, "GS1-128 · 167 modules wide");
  EXPECT_EQ(label->twoD.symbology, Symbology::qrCode);
  EXPECT_EQ(label->twoD.ecLevel, QrEcLevel::medium);
  EXPECT_EQ(label->twoD.data, "https://id.gs1.org/01/80614141123458/21/6789");
  EXPECT_EQ(label->oneDSize.physical.widthPx, 1122);
  EXPECT_EQ(label->oneDSize.physical.heightPx, 177);
  // The drawn height (336) is larger than the physical bar height (177), and the outer size is
  // built from the drawn height.
  EXPECT_EQ(label->oneDSize.drawn.heightPx, 336);
  EXPECT_EQ(label->twoDSize.physical.widthPx, 246);
}

TEST(CombinedLabel, OuterSizeInDotsCountsBothSymbolsAsDrawn) {
  // The 1D image is 1122 × 336 (bars, human-readable line, quiet zones), the 2D one 246 × 246;
  // padding 24 dots, gap 35.
  const auto stacked = combinedLabelFor(kCombo);
  ASSERT_TRUE(stacked);
  // 1122 + 48 = 1170 dots wide. The narrower 2D image does not add to the width when the symbols
  // are stacked.
  EXPECT_EQ(stacked->outer().widthPx, 1122 + 2 * 24);
  // 246 + 35 + 336 + 48 = 665 dots.
  EXPECT_EQ(stacked->outer().heightPx, 246 + 35 + 336 + 2 * 24);
  // 1170 dots at 300 DPI is 1170 / 300 × 25.4 = 99.06 mm.
  EXPECT_DOUBLE_EQ(stacked->outer().widthMm, 1170 / 300.0 * 25.4);

  const auto side =
      combinedLabelFor(kCombo.copyWith({.arrangement = LabelArrangement::sideBySide}));
  EXPECT_EQ(side->outer().widthPx, 246 + 35 + 1122 + 2 * 24);
  // Side by side, the height is the taller image, 336, plus padding: 384 dots.
  EXPECT_EQ(side->outer().heightPx, 336 + 2 * 24);

  // A gap and padding under half a dot contribute nothing.
  const auto tight =
      combinedLabelFor(kCombo.copyWith({.labelGapMm = 0.04, .labelPaddingMm = 0.04}));
  // At 300 DPI, 0.04 mm is about 0.47 dots, so gap and padding round to nothing and the outer size
  // is just the images.
  EXPECT_EQ(tight->outer().widthPx, 1122);
  EXPECT_EQ(tight->outer().heightPx, 336 + 246);

  // Data Matrix at the size it is drawn in: the link in 32×32 with its quiet zone.
  const auto dm = combinedLabelFor(kCombo.copyWith({.twoDSymbology = Symbology::dataMatrix}));
  // 204 dots wide, and this value takes the place of the QR's 246 in the stacked height below.
  EXPECT_EQ(dm->twoDSize.drawn.widthPx, 34 * 6);
  EXPECT_EQ(dm->outer().heightPx, 204 + 35 + 336 + 2 * 24);

  // A DPI of 0 still yields a label, but every outer measure comes out as zero.
  const auto noDpi = combinedLabelFor(kCombo.copyWith({.dpi = 0.0}));
  ASSERT_TRUE(noDpi);
  EXPECT_EQ(noDpi->outer().widthPx, 0);
  EXPECT_EQ(noDpi->outer().widthMm, 0.0);
}

// Raw text is ignored in combo mode: the label still comes from the GTIN and serial fields.
TEST(CombinedLabel, BuiltFromTheSgtinFieldsWhateverTheKindAndGoneWithoutASerial) {
  const AppSettings text = kCombo.copyWith(
      {.data = kCombo.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "hello"})});
  ASSERT_TRUE(combinedLabelFor(text));
  EXPECT_EQ(combinedLabelFor(text)->oneD.data, "[01]80614141123458[21]6789");

  // Both codes carry the same AIs: the 2D code's Digital Link keeps lot and expiry too.
  const auto lot = combinedLabelFor(
      kCombo.copyWith({.data = kCombo.data.copyWith({.lot = "B7", .expiry = "280131"})}));
  ASSERT_TRUE(lot);
  EXPECT_EQ(lot->oneD.data, "[01]80614141123458[17]280131[10]B7[21]6789");
  EXPECT_EQ(lot->twoD.data, "https://id.gs1.org/01/80614141123458/10/B7/21/6789?17=280131");

  const AppSettings noSerial = kCombo.copyWith({.data = kCombo.data.copyWith({.serial = ""})});
  EXPECT_FALSE(combinedLabelFor(noSerial));
  EXPECT_TRUE(
      combinedLabelFor(noSerial.copyWith({.data = noSerial.data.copyWith({.serial = "1"})})));
  // Only plain combo mode builds this label. Serial combo mode and the default mode get none.
  EXPECT_FALSE(combinedLabelFor(kCombo.copyWith({.mode = AppMode::comboSerial})));
  EXPECT_FALSE(combinedLabelFor(AppSettings{}));
}

TEST(CombinedLabel, WarningsListOneDThenTwoD) {
  const auto label = combinedLabelFor(
      kCombo.copyWith({.twoDSymbology = Symbology::dataMatrix, .logoSideMm = 30.0}));
  ASSERT_TRUE(label);
  const auto warnings = label->warnings();
  ASSERT_EQ(warnings.size(), 2u);
  // rfind(prefix, 0) == 0 checks that a warning begins with the given text, and the index checks
  // their fixed order.
  EXPECT_EQ(warnings[0].rfind("Logo covers", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("Data Matrix correction is fixed at", 0), 0u);
}

}  // namespace
}  // namespace kelm
