/*
 * Checks `workspaceReport`, which turns settings plus a single-symbol size, an optional combined
 * label and a batch or run layout into the texts the workspace shows. Those texts are the size,
 * the inch and pixel detail at the DPI, a description, byte use, an optional logo line, warnings
 * and a refusal. `reportOf` derives all three inputs from one settings value. The tests cover a
 * plain code, overflow, 1D symbols, refused payloads, combined labels and sheets. They also check
 * that a layout alone reads like its whole batch, that out-of-range parameters yield a dash plus
 * one naming warning, and that sheet clamps are stated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <variant>

#include "labels/serial_run.h"
#include "state/derived_values.h"
#include "state/size_report.h"

namespace kelm {
namespace {

// The run-layout test instead passes `std::nullopt` for the size and label and a `SerialRun`
// layout in place of the batch.
SizeReport reportOf(const AppSettings& s) {
  return workspaceReport(s, singleSizeFor(s), combinedLabelFor(s), buildBatchFor(s));
}

TEST(SizeReport, DefaultSingleCode) {
  const SizeReport r = reportOf(AppSettings{});
  EXPECT_EQ(r.sizeText(), "20.83 × 20.83 mm");
  // The figures agree at 300 DPI: 20.83 mm / 25.4 = 0.820 in, and 0.820 × 300 ≈ 246 px.
  EXPECT_EQ(r.detailText(), "0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI");
  EXPECT_EQ(r.description, "Version 4 · 33×33 modules");
  // Shown as used over the capacity of the chosen version.
  EXPECT_EQ(r.byteText(), "44 / 62 bytes used");
  EXPECT_FALSE(r.logoLine);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(SizeReport, OverflowingSingleCode) {
  const AppSettings s = AppSettings{}.copyWith(
      {.data = AppSettings{}.data.copyWith(
           {.kind = DataSourceKind::rawText, .rawText = std::string(2400, 'a')})});
  const SizeReport r = reportOf(s);
  EXPECT_EQ(r.sizeText(), "—");  // no symbol, so no size: not "0.00 × 0.00 mm"
  EXPECT_EQ(r.detailText(), "");
  EXPECT_EQ(r.description, "—");
  // Without a symbol there is no capacity, so only the payload length is shown.
  EXPECT_EQ(r.byteText(), "2400 bytes");
  // One warning says the data does not fit, and the other names the QR limit at EC M.
  EXPECT_EQ(r.warnings, (std::vector<std::string>{"Data does not fit this symbol.",
                                                  "Data exceeds QR capacity at EC M"}));
}

TEST(SizeReport, OneDCodeAndLogoLines) {
  const AppSettings elementString = AppSettings{}.copyWith(
      {.mode = AppMode::oneD,
       .data = AppSettings{}.data.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  const SizeReport oneD = reportOf(elementString);
  // FNC1, then the AIs' and values' 22 digits: what the symbol carries, not the parentheses.
  EXPECT_EQ(oneD.byteText(), "23 bytes");
  EXPECT_EQ(oneD.sizeText(), "95.00 × 14.99 mm");
  EXPECT_EQ(oneD.description, "GS1-128 · 167 modules wide");
  EXPECT_TRUE(oneD.warnings.empty());
  EXPECT_FALSE(oneD.refusal);

  // A 10 mm logo exceeds its error-correction budget. The line gives the share used, the budget
  // and the largest side that would fit, about 1.9 mm.
  const SizeReport over = reportOf(AppSettings{}.copyWith({.logoSideMm = 10.0}));
  ASSERT_TRUE(over.logoLine);
  EXPECT_FALSE(over.logoLine->ok);
  EXPECT_EQ(over.logoText(), "✗ Logo 35.6% of 1.3% budget · max ≈ 1.9 mm");
  // An over-budget logo adds exactly one warning.
  EXPECT_EQ(over.warnings.size(), 1u);
  const SizeReport within = reportOf(AppSettings{}.copyWith({.logoSideMm = 1.9}));
  EXPECT_TRUE(within.logoLine->ok);
  // At the suggested 1.9 mm, the line starts with the check mark.
  EXPECT_EQ(within.logoText().rfind("✓ Logo ", 0), 0u);
}

TEST(SizeReport, BadResolutionShowsNoSize) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.dpi = 0.0}));
  EXPECT_EQ(r.sizeText(), "—");
  EXPECT_EQ(r.detailText(), "");
  // The resolution warning comes first, and the same dash follows for combo and sheet modes,
  // whether the DPI is zero or negative.
  EXPECT_EQ(r.warnings.front(), "Resolution must be between 1 and 100000 DPI (got 0).");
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
  // The refusal tells the user which SGTIN format to switch to.
  EXPECT_NE(r.refusal->find("set the SGTIN format to \"GS1 element string\""), std::string::npos);
  // `sizeText` falls back to the refusal text when there is no size.
  EXPECT_EQ(r.sizeText(), *r.refusal);
  EXPECT_EQ(r.detailText(), "");
  EXPECT_EQ(r.description, "—");
  EXPECT_TRUE(r.warnings.empty());

  const SizeReport sheet = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::oneDSerial,
       .oneDSymbology = Symbology::code39,
       .data = AppSettings{}.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "abc"})}));
  EXPECT_FALSE(sheet.size);
  // On a Code 39 sheet, the refusal quotes "a", the first character of "abc".
  EXPECT_EQ(sheet.refusal, "Unable to encode \"a\" to CODE 39 Barcode");
}

TEST(SizeReport, CombinedLabel) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.mode = AppMode::combo}));
  // 3.900 in × 300 = 1170 px, and 2.217 in × 300 ≈ 665 px.
  EXPECT_EQ(r.detailText(), "3.900 × 2.217 in   ·   1170 × 665 px @ 300 DPI");
  EXPECT_EQ(r.description, "2D Version 4 · 33×33 modules · 1D GS1-128 · 167 modules wide");
  // Byte use follows the 2D symbol, so it matches the single code's 44 / 62.
  EXPECT_EQ(r.byteText(), "44 / 62 bytes used");
  EXPECT_TRUE(r.warnings.empty());
}

TEST(SizeReport, SerializedSheet) {
  const SizeReport r = reportOf(AppSettings{}.copyWith({.mode = AppMode::comboSerial}));
  EXPECT_EQ(r.sizeText(), "210.00 × 297.00 mm");
  // The sheet is A4: 8.268 in × 300 ≈ 2480 px, and 11.693 in × 300 ≈ 3508 px.
  EXPECT_EQ(r.detailText(), "8.268 × 11.693 in   ·   2480 × 3508 px @ 300 DPI");
  EXPECT_EQ(r.description.rfind("Per cell: 2D Version 4 · 33×33 modules + 1D GS1-128 · ", 0), 0u);
  EXPECT_NE(r.description.find(" modules wide\nGrid 1 × "), std::string::npos);
  EXPECT_NE(r.description.find(" page(s) · 24 codes"), std::string::npos);
  // A sheet has no single byte count and no logo line.
  EXPECT_FALSE(r.byteCount);
  EXPECT_FALSE(r.logoLine);

  const SizeReport invalid = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .data = AppSettings{}.data.copyWith({.gtin = "1"})}));
  // A one-digit GTIN builds no sheet, so both the description and the size are a dash.
  EXPECT_EQ(invalid.description, "—");
  EXPECT_EQ(invalid.sizeText(), "—");

  const SizeReport overflow = reportOf(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial,
       .data = AppSettings{}.data.copyWith(
           {.kind = DataSourceKind::rawText, .rawText = std::string(2400, 'a')})}));
  // The sheet wording says "the chosen symbol", unlike the single code's "this symbol".
  EXPECT_EQ(overflow.warnings.front(), "Data does not fit the chosen symbol.");

  // Columns that do not fit the sheet are listed, and the grid shows the ones used.
  const SizeReport wide =
      reportOf(AppSettings{}.copyWith({.mode = AppMode::twoDSerial, .batchColumns = 12}));
  EXPECT_NE(std::find(wide.warnings.begin(), wide.warnings.end(),
                      "12 columns do not fit on A4; 7 columns are used."),
            wide.warnings.end());
  // The grid shows the 7 columns actually used, not the 12 asked for.
  EXPECT_NE(wide.description.find("\nGrid 7 × "), std::string::npos) << wide.description;
  // An overflowing payload leaves the grid without figures, but the code count of 24 remains.
  EXPECT_NE(overflow.description.find("\nGrid — · 24 codes"), std::string::npos)
      << overflow.description;
}

// `kelm size` reports a run from its layout, none of its items made: as its whole batch reads.
TEST(SizeReport, ARunsLayoutReadsAsItsWholeBatch) {
  for (const AppSettings& s :
       {AppSettings{}.copyWith({.mode = AppMode::comboSerial, .batchCount = 700}),
        AppSettings{}.copyWith({.mode = AppMode::twoDSerial, .batchColumns = 12}),
        AppSettings{}.copyWith({.mode = AppMode::twoDSerial, .xDimensionMm = 9})}) {
    const auto run = SerialRun::of(s);
    // `SerialRun::of` returns a variant, and each case here must yield a run rather than an error.
    ASSERT_TRUE(std::holds_alternative<SerialRun>(run));
    // No items are built: only the layout is passed, yet description, size and warnings must match
    // the full report.
    const SizeReport fromLayout =
        workspaceReport(s, std::nullopt, std::nullopt, std::get<SerialRun>(run).layout());
    const SizeReport whole = reportOf(s);
    EXPECT_EQ(fromLayout.description, whole.description);
    EXPECT_EQ(fromLayout.sizeText(), whole.sizeText());
    EXPECT_EQ(fromLayout.warnings, whole.warnings);
  }
}

// One rule: a print parameter outside its physical range states no size and a warning names it.
TEST(SizeReport, ParametersOutsideTheirRangeShowADashAndNameTheParameter) {
  const AppSettings base;
  const AppSettings combo = base.copyWith({.mode = AppMode::combo});
  const AppSettings oneD =
      base.copyWith({.mode = AppMode::oneD,
                     .data = base.data.copyWith({.sgtinFormat = SgtinFormat::elementString})});
  const AppSettings sheet = base.copyWith({.mode = AppMode::comboSerial});
  struct Case {
    AppSettings settings;
    std::string warning;
  };
  // Each case pairs one bad value with the single warning it must produce. Fractions are printed
  // as percentages, so an EC budget of -1 reads -100%, and the denormal 4.9e-324 prints as
  // 4.94066e-324.
  const Case cases[] = {
      {base.copyWith({.dpi = 1e308}), "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
      {base.copyWith({.dpi = 4.9e-324}),
       "Resolution must be between 1 and 100000 DPI (got 4.94066e-324)."},
      {base.copyWith({.xDimensionMm = 1e300}), "X-dimension must be at most 1000 mm (got 1e+300)."},
      {oneD.copyWith({.barHeightMm = -5}), "Bar height must be between 0 and 1000 mm (got -5)."},
      {base.copyWith({.logoSideMm = 1e308}),
       "Logo size must be between 0 and 1000 mm (got 1e+308)."},
      {base.copyWith({.logoSideMm = 2, .logoEcBudget = -1}),
       "Logo share of EC capacity must be between 0% and 100% (got -100%)."},
      {base.copyWith({.logoSideMm = 2, .logoEcBudget = 1e300}),
       "Logo share of EC capacity must be between 0% and 100% (got 1e+302%)."},
      {combo.copyWith({.labelPaddingMm = 1e300}),
       "Outer padding must be between 0 and 1000 mm (got 1e+300)."},
      {combo.copyWith({.labelGapMm = 1e300}),
       "Gap between 1D & 2D must be between 0 and 1000 mm (got 1e+300)."},
      {combo.copyWith({.dpi = 1e308}), "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
      {combo.copyWith({.barHeightMm = 1e300}),
       "Bar height must be between 0 and 1000 mm (got 1e+300)."},
      {sheet.copyWith({.labelGapMm = -3}),
       "Gap between 1D & 2D must be between 0 and 1000 mm (got -3)."},
      {sheet.copyWith({.dpi = 1e308}), "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
  };
  for (const Case& c : cases) {
    const SizeReport r = reportOf(c.settings);
    SCOPED_TRACE(c.warning);
    // A sheet that still has a page size shows a dashed grid, while a sheet without one shows only
    // a dash.
    if (isSerial(c.settings.mode) && r.size) {
      EXPECT_NE(r.description.find("\nGrid — · 24 codes"), std::string::npos) << r.description;
    } else if (isSerial(c.settings.mode)) {
      // No page size: no cell figures beside the "—" either.
      EXPECT_EQ(r.description, "—");
    } else {
      EXPECT_EQ(r.sizeText(), "—");
      EXPECT_EQ(r.detailText(), "");
      EXPECT_FALSE(r.logoLine);
    }
    // Exactly one copy, so a parameter is never warned about twice.
    EXPECT_EQ(std::count(r.warnings.begin(), r.warnings.end(), c.warning), 1);
    // No figure was built from the absurd number.
    for (const std::string& text : {r.sizeText(), r.detailText(), r.description, r.logoText()}) {
      // Rejects text that could only come from using the absurd value, such as NaN, infinity,
      // negative dimensions or a saturated int64.
      for (const char* nonsense : {"nan", "inf", "= -", "× -", "9223372036854775807"})
        EXPECT_EQ(text.find(nonsense), std::string::npos) << text;
    }
    EXPECT_EQ(r.detailText().find('-'), std::string::npos) << r.detailText();
  }
}

TEST(SizeReport, SheetClampsAreAppliedAndStated) {
  const AppSettings sheet = AppSettings{}.copyWith({.mode = AppMode::twoDSerial});
  const SizeReport columns =
      reportOf(sheet.copyWith({.batchColumns = std::numeric_limits<std::int64_t>::max()}));
  // Clamped to 50 first; of those, the ones that fit the page are used.
  EXPECT_NE(columns.description.find("\nGrid 7 × "), std::string::npos) << columns.description;
  EXPECT_NE(std::find(columns.warnings.begin(), columns.warnings.end(),
                      "Columns 9223372036854775807 is outside 0–50; 50 columns are used."),
            columns.warnings.end());
  // A count of 6000 is held to 5000, and padding of 20 to 12, each with its own warning.
  const SizeReport many = reportOf(sheet.copyWith({.batchCount = 6000, .batchPadding = 20}));
  EXPECT_NE(many.description.find("5000 codes"), std::string::npos);
  EXPECT_EQ(many.warnings, (std::vector<std::string>{
                               "Count 6000 is outside 1–5000; the sheet has 5000 codes.",
                               "Zero-pad digits 20 is outside 0–12; numbers are padded to 12 "
                               "digits.",
                           }));
  const SizeReport none = reportOf(sheet.copyWith({.batchCount = -1, .batchPadding = -1}));
  // A count of -1 becomes 1, with the singular "code", and padding of -1 means no padding.
  EXPECT_EQ(none.warnings, (std::vector<std::string>{
                               "Count -1 is outside 1–5000; the sheet has 1 code.",
                               "Zero-pad digits -1 is outside 0–12; numbers are not padded.",
                           }));
  // In-range default settings give no warnings.
  EXPECT_TRUE(reportOf(sheet).warnings.empty());
}

TEST(SizeReport, OverLongSheetPayloadsAreRefusedBeforeTheyAreBuilt) {
  // 5000 payloads of 400 KiB would be 2 GB; the first one already says no symbol holds it.
  const AppSettings sheet = AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial,
       .data = AppSettings{}.data.copyWith({.kind = DataSourceKind::rawText}),
       .batchPrefix = std::string(400 * 1024, 'p'),
       .batchCount = 5000});
  // The batch is refused outright rather than built.
  EXPECT_FALSE(buildBatchFor(sheet));
  const SizeReport r = reportOf(sheet);
  EXPECT_EQ(r.description, "—");
  // The payload is 409600 bytes of prefix plus 24 more, well above the 2953-byte QR maximum.
  EXPECT_EQ(r.warnings, std::vector<std::string>{
                            "Each code's payload would be 409624 bytes; QR Code holds at most "
                            "2953 bytes."});
}

}  // namespace
}  // namespace kelm
