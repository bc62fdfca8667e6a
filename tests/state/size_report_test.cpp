#include <gtest/gtest.h>

#include "state/derived_values.h"
#include "state/size_report.h"

namespace kelm {
namespace {

SizeReport reportOf(const AppSettings& s) {
  return workspaceReport(s, singleSizeFor(s), combinedLabelFor(s), buildBatchFor(s));
}

TEST(SizeReport, DefaultSingleCode) {
  const SizeReport r = reportOf(AppSettings{});
  EXPECT_EQ(r.sizeText(), "20.83 × 20.83 mm");
  EXPECT_EQ(r.detailText(), "0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI");
  EXPECT_EQ(r.description, "Version 4 · 33×33 modules");
  EXPECT_EQ(r.byteText(), "44 / 62 bytes used");
  EXPECT_FALSE(r.logoLine);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(SizeReport, OverflowingSingleCode) {
  const AppSettings s = AppSettings{}.copyWith(
      {.data = AppSettings{}.data.copyWith(
           {.kind = DataSourceKind::rawText, .rawText = std::string(2400, 'a')})});
  const SizeReport r = reportOf(s);
  EXPECT_EQ(r.sizeText(), "0.00 × 0.00 mm");
  EXPECT_EQ(r.description, "—");
  EXPECT_EQ(r.byteText(), "2400 bytes");
  EXPECT_EQ(r.warnings, (std::vector<std::string>{"Data does not fit this symbol.",
                                                  "Data exceeds QR capacity at EC M"}));
}

TEST(SizeReport, OneDCodeAndLogoLines) {
  const AppSettings elementString = AppSettings{}.copyWith(
      {.mode = AppMode::oneD,
       .data = AppSettings{}.data.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  const SizeReport oneD = reportOf(elementString);
  EXPECT_EQ(oneD.byteText(), "26 bytes");
  EXPECT_EQ(oneD.sizeText(), "95.00 × 14.99 mm");
  EXPECT_EQ(oneD.description, "GS1-128 · 167 modules wide");
  EXPECT_TRUE(oneD.warnings.empty());
  EXPECT_FALSE(oneD.refusal);

  const SizeReport over = reportOf(AppSettings{}.copyWith({.logoSideMm = 10.0}));
  ASSERT_TRUE(over.logoLine);
  EXPECT_FALSE(over.logoLine->ok);
  EXPECT_EQ(over.logoText(), "✗ Logo 35.6% of 1.3% budget · max ≈ 1.9 mm");
  EXPECT_EQ(over.warnings.size(), 1u);
  const SizeReport within = reportOf(AppSettings{}.copyWith({.logoSideMm = 1.9}));
  EXPECT_TRUE(within.logoLine->ok);
  EXPECT_EQ(within.logoText().rfind("✓ Logo ", 0), 0u);
}

TEST(SizeReport, BadResolutionShowsNoSize) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.dpi = 0.0}));
  EXPECT_EQ(r.sizeText(), "—");
  EXPECT_EQ(r.detailText(), "");
  EXPECT_EQ(r.warnings.front(), "Resolution must be greater than 0 DPI.");
  EXPECT_EQ(reportOf(AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = -1.0})).sizeText(),
            "—");
  EXPECT_EQ(reportOf(AppSettings{}.copyWith({.mode = AppMode::twoDSerial, .dpi = 0.0})).sizeText(),
            "—");
}

TEST(SizeReport, ARefusedPayloadShowsTheRefusalInsteadOfASize) {
  // The default data source is a Digital Link, which GS1-128 cannot carry.
  const SizeReport r = reportOf(AppSettings{}.copyWith({.mode = AppMode::oneD}));
  EXPECT_FALSE(r.size);
  ASSERT_TRUE(r.refusal);
  EXPECT_NE(r.refusal->find("set the SGTIN format to \"GS1 element string\""), std::string::npos);
  EXPECT_EQ(r.sizeText(), *r.refusal);
  EXPECT_EQ(r.detailText(), "");
  EXPECT_EQ(r.description, "—");
  EXPECT_TRUE(r.warnings.empty());

  const SizeReport sheet = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::oneDSerial,
       .oneDSymbology = Symbology::code39,
       .data = AppSettings{}.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "abc"})}));
  EXPECT_FALSE(sheet.size);
  EXPECT_EQ(sheet.refusal, "Unable to encode \"a\" to CODE 39 Barcode");
}

TEST(SizeReport, CombinedLabel) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.mode = AppMode::combo}));
  EXPECT_EQ(r.detailText(), "3.900 × 2.217 in   ·   1170 × 665 px @ 300 DPI");
  EXPECT_EQ(r.description, "2D Version 4 · 33×33 modules · 1D GS1-128 · 167 modules wide");
  EXPECT_EQ(r.byteText(), "44 / 62 bytes used");
  EXPECT_TRUE(r.warnings.empty());
}

TEST(SizeReport, SerializedSheet) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.mode = AppMode::comboSerial}));
  EXPECT_EQ(r.sizeText(), "210.00 × 297.00 mm");
  EXPECT_EQ(r.detailText(), "8.268 × 11.693 in   ·   2480 × 3508 px @ 300 DPI");
  EXPECT_EQ(r.description.rfind("Per cell: 2D Version 4 · 33×33 modules + 1D GS1-128 · ", 0), 0u);
  EXPECT_NE(r.description.find(" modules wide\nGrid 1 × "), std::string::npos);
  EXPECT_NE(r.description.find(" page(s) · 24 codes"), std::string::npos);
  EXPECT_FALSE(r.byteCount);
  EXPECT_FALSE(r.logoLine);

  const SizeReport invalid = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .data = AppSettings{}.data.copyWith({.gtin = "1"})}));
  EXPECT_EQ(invalid.description, "—");
  EXPECT_EQ(invalid.sizeText(), "—");

  const SizeReport overflow = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial,
       .data = AppSettings{}.data.copyWith(
           {.kind = DataSourceKind::rawText, .rawText = std::string(2400, 'a')})}));
  EXPECT_EQ(overflow.warnings.front(), "Data does not fit the chosen symbol.");
}

}  // namespace
}  // namespace kelm
