#include <gtest/gtest.h>

#include "labels/combined_label.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

const AppSettings kCombo = AppSettings{}.copyWith({.mode = AppMode::combo});

TEST(CombinedLabel, DefaultComboCarriesElementStringAndDigitalLink) {
  const auto label = combinedLabelFor(kCombo);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->oneD.symbology, Symbology::gs1_128);
  EXPECT_EQ(label->oneD.data, "(01)80614141123458(21)6789");
  EXPECT_EQ(label->oneD.logoSideMm, 0.0);
  EXPECT_EQ(label->oneDSize.versionLabel, "GS1-128 · 321 modules wide");
  EXPECT_EQ(label->twoD.symbology, Symbology::qrCode);
  EXPECT_EQ(label->twoD.ecLevel, QrEcLevel::medium);
  EXPECT_EQ(label->twoD.data, "https://id.gs1.org/01/80614141123458/21/6789");
  EXPECT_EQ(label->oneDSize.physical.widthPx, 2046);
  EXPECT_EQ(label->oneDSize.physical.heightPx, 177);
  EXPECT_EQ(label->twoDSize.physical.widthPx, 246);
}

TEST(CombinedLabel, OuterSizeInDots) {
  const auto stacked = combinedLabelFor(kCombo);
  ASSERT_TRUE(stacked);
  EXPECT_EQ(stacked->outer().widthPx, 2094);
  EXPECT_EQ(stacked->outer().heightPx, 506);
  EXPECT_DOUBLE_EQ(stacked->outer().widthMm, 2094 / 300.0 * 25.4);

  const auto side =
      combinedLabelFor(kCombo.copyWith({.arrangement = LabelArrangement::sideBySide}));
  EXPECT_EQ(side->outer().widthPx, 2375);
  EXPECT_EQ(side->outer().heightPx, 294);

  // A gap and padding under half a dot contribute nothing.
  const auto tight =
      combinedLabelFor(kCombo.copyWith({.labelGapMm = 0.04, .labelPaddingMm = 0.04}));
  EXPECT_EQ(tight->outer().widthPx, 2046);
  EXPECT_EQ(tight->outer().heightPx, 177 + 246);

  const auto noDpi = combinedLabelFor(kCombo.copyWith({.dpi = 0.0}));
  ASSERT_TRUE(noDpi);
  EXPECT_EQ(noDpi->outer().widthPx, 0);
  EXPECT_EQ(noDpi->outer().widthMm, 0.0);
}

TEST(CombinedLabel, BuiltFromTheSgtinFieldsWhateverTheKindAndGoneWithoutASerial) {
  const AppSettings text = kCombo.copyWith(
      {.data = kCombo.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "hello"})});
  ASSERT_TRUE(combinedLabelFor(text));
  EXPECT_EQ(combinedLabelFor(text)->oneD.data, "(01)80614141123458(21)6789");

  const AppSettings noSerial = kCombo.copyWith({.data = kCombo.data.copyWith({.serial = ""})});
  EXPECT_FALSE(combinedLabelFor(noSerial));
  EXPECT_TRUE(
      combinedLabelFor(noSerial.copyWith({.data = noSerial.data.copyWith({.serial = "1"})})));
  EXPECT_FALSE(combinedLabelFor(kCombo.copyWith({.mode = AppMode::comboSerial})));
  EXPECT_FALSE(combinedLabelFor(AppSettings{}));
}

TEST(CombinedLabel, WarningsListOneDThenTwoD) {
  const auto label = combinedLabelFor(
      kCombo.copyWith({.twoDSymbology = Symbology::dataMatrix, .logoSideMm = 30.0}));
  ASSERT_TRUE(label);
  const auto warnings = label->warnings();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0].rfind("Width is an estimate", 0), 0u);
  EXPECT_EQ(warnings[1].rfind("Logo covers", 0), 0u);
  EXPECT_EQ(warnings[2].rfind("Data Matrix correction is fixed at", 0), 0u);
}

}  // namespace
}  // namespace kelm
