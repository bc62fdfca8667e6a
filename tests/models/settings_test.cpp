/*
 * Checks AppSettings and the free functions around it: the default values, copyWith (omitted
 * fields are kept, and the logo path is cleared only by an explicit marker), and which symbology
 * each mode uses. It also checks the single-code EncodeConfig built from resolved data, the enum
 * predicates and labels, and how LabelCaption splits off a bold tail.
 */
#include <gtest/gtest.h>

#include "models/app_settings.h"
#include "models/caption.h"

namespace kelm {
namespace {

// Fixes each default field listed; changing any of these defaults breaks this test.
TEST(AppSettings, DefaultRecord) {
  const AppSettings s;
  EXPECT_EQ(s.mode, AppMode::twoD);
  EXPECT_EQ(s.oneDSymbology, Symbology::gs1_128);
  EXPECT_EQ(s.twoDSymbology, Symbology::qrCode);
  EXPECT_EQ(s.ecLevel, QrEcLevel::medium);
  EXPECT_EQ(s.dpi, 300.0);
  EXPECT_EQ(s.xDimensionMm, 0.5);
  EXPECT_EQ(s.barHeightMm, 15.0);
  EXPECT_EQ(s.logoSideMm, 0.0);
  EXPECT_EQ(s.logoEcBudget, 0.5);
  EXPECT_FALSE(s.logoImagePath.has_value());
  EXPECT_EQ(s.arrangement, LabelArrangement::stacked);
  EXPECT_EQ(s.labelGapMm, 3.0);
  EXPECT_EQ(s.labelPaddingMm, 2.0);
  EXPECT_EQ(s.batchPrefix, "");
  EXPECT_EQ(s.batchStart, 1);
  EXPECT_EQ(s.batchCount, 24);
  EXPECT_EQ(s.batchPadding, 5);
  EXPECT_EQ(s.batchColumns, 0);
  EXPECT_EQ(s.pageFormat, PageFormat::a4);
  EXPECT_EQ(s.data.kind, DataSourceKind::sgtin);
  EXPECT_EQ(s.data.sgtinFormat, SgtinFormat::digitalLink);
}

TEST(AppSettings, CopyWithKeepsOmittedFieldsAndClearsOnlyThePath) {
  const AppSettings s;
  EXPECT_EQ(s.copyWith({}), s);

  // copyWith can be undone: setting dpi back to 300 gives a value equal to the defaults again.
  const AppSettings dpiOnly = s.copyWith({.dpi = 600.0});
  EXPECT_EQ(dpiOnly.dpi, 600.0);
  EXPECT_EQ(dpiOnly.copyWith({.dpi = 300.0}), s);

  const AppSettings withPath = s.copyWith({.logoImagePath = std::optional<std::string>("/l.png")});
  EXPECT_EQ(withPath.logoImagePath, "/l.png");
  // An omitted optional means "keep", so clearing the path needs the separate kClearPath marker.
  EXPECT_EQ(withPath.copyWith({.dpi = 200.0}).logoImagePath, "/l.png");  // omitted keeps it
  EXPECT_FALSE(withPath.copyWith({.logoImagePath = AppSettings::kClearPath}).logoImagePath);
}

TEST(AppSettings, ActiveSymbologyFollowsTheMode) {
  const AppSettings s = AppSettings{}.copyWith(
      {.oneDSymbology = Symbology::code39, .twoDSymbology = Symbology::dataMatrix});
  // Both 1D modes use oneDSymbology. Every mode with a 2D code, combo included, uses
  // twoDSymbology.
  const std::vector<std::pair<AppMode, Symbology>> cases{
      {AppMode::oneD, Symbology::code39},      {AppMode::oneDSerial, Symbology::code39},
      {AppMode::twoD, Symbology::dataMatrix},  {AppMode::twoDSerial, Symbology::dataMatrix},
      {AppMode::combo, Symbology::dataMatrix}, {AppMode::comboSerial, Symbology::dataMatrix},
  };
  for (const auto& [mode, expected] : cases) {
    EXPECT_EQ(s.copyWith({.mode = mode}).activeSymbology(), expected) << enumName(mode);
  }
}

TEST(AppSettings, SingleConfigCarriesThePrintParametersAndAnEmptyPayloadOnError) {
  const AppSettings s = AppSettings{}.copyWith({.ecLevel = QrEcLevel::high, .dpi = 600.0});
  const EncodeConfig c = s.singleConfig();
  EXPECT_EQ(c.symbology, Symbology::qrCode);
  EXPECT_EQ(c.data, "https://id.gs1.org/01/80614141123458/21/6789");
  EXPECT_EQ(c.ecLevel, QrEcLevel::high);
  EXPECT_EQ(c.dpi, 600.0);

  // An empty serial makes resolution fail; singleConfig then carries an empty payload with a byte
  // count of 0.
  const AppSettings broken = s.copyWith({.data = s.data.copyWith({.serial = ""})});
  EXPECT_FALSE(broken.resolved());
  EXPECT_EQ(broken.singleConfig().data, "");
  EXPECT_EQ(broken.singleConfig().byteCount(), 0);
}

TEST(Enumerations, PredicatesAndLabels) {
  for (AppMode m : EnumValues<AppMode>::all) {
    EXPECT_EQ(isCombo(m), m == AppMode::combo || m == AppMode::comboSerial) << enumName(m);
  }
  EXPECT_TRUE(hasOneD(AppMode::oneDSerial));
  EXPECT_FALSE(hasTwoD(AppMode::oneD));
  EXPECT_TRUE(isSerial(AppMode::comboSerial));
  EXPECT_FALSE(isSerial(AppMode::combo));
  EXPECT_EQ(label(AppMode::comboSerial), "1D + 2D — Serialized sheet");
  EXPECT_EQ(levelChoiceLabel(QrEcLevel::low), "L · 7%");
  EXPECT_EQ(levelChoiceLabel(QrEcLevel::high), "H · 30%");
  // Quiet zone widths differ by symbology; here EAN-13 takes 11 modules and UPC-A 9.
  EXPECT_EQ(quietZoneModules(Symbology::ean13), 11);
  EXPECT_EQ(quietZoneModules(Symbology::upcA), 9);
  EXPECT_EQ(pageWidthMm(PageFormat::letter), 215.9);
  // Collects the 1D labels in EnumValues order, so the expected list also fixes that order.
  std::vector<std::string_view> oneD;
  for (Symbology s : EnumValues<Symbology>::all) {
    if (!is2D(s)) oneD.push_back(label(s));
  }
  EXPECT_EQ(oneD,
            (std::vector<std::string_view>{"GS1-128", "Code 128", "Code 39", "EAN-13", "UPC-A"}));
}

// hri splits off the bold tail only when the text ends with it. With "00043" the whole text stays
// plain and the tail is empty, and text() always gives back the full string.
TEST(LabelCaption, SplitsTheBoldTailOnlyWhenTheTextEndsWithIt) {
  const auto split = LabelCaption::hri("0614141.812345.00042", "00042");
  EXPECT_EQ(split.plain, "0614141.812345.");
  EXPECT_EQ(split.boldTail, "00042");
  EXPECT_EQ(split.text(), "0614141.812345.00042");
  const auto whole = LabelCaption::hri("0614141.812345.00042", "00043");
  EXPECT_EQ(whole.plain, "0614141.812345.00042");
  EXPECT_EQ(whole.boldTail, "");
  EXPECT_FALSE(LabelCaption::hri("").isNotEmpty());
  EXPECT_TRUE(LabelCaption::hri("00042", "00042").isNotEmpty());
}

}  // namespace
}  // namespace kelm
