// What an edit brings along: a start that would run past the last running number is brought
// back so the whole count fits, and a 1D symbology gets an SGTIN format it can carry; each says
// what it did.
#include "state/edit_followups.h"

#include <gtest/gtest.h>

#include "labels/batch.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

TEST(StartWithinRun, BringsTheStartBackSoTheWholeCountFits) {
  const AppSettings sheet = AppSettings{}.copyWith({.mode = AppMode::twoDSerial, .batchCount = 5000});
  const struct {
    std::int64_t start;
    std::int64_t count;
    std::optional<std::int64_t> fixed;  // none: left alone
  } cases[] = {
      {1, 5000, std::nullopt},
      {Batch::kMaxNumber - 4999, 5000, std::nullopt},
      {Batch::kMaxNumber - 4998, 5000, Batch::kMaxNumber - 4999},
      // "1e30" typed into the field saturates to the int64 maximum.
      {std::numeric_limits<std::int64_t>::max(), 5000, Batch::kMaxNumber - 4999},
      {Batch::kMaxNumber, 1, std::nullopt},
      {-5, 24, 0},
      // A count out of range is clamped first, as the sheet clamps it.
      {Batch::kMaxNumber, 9000, Batch::kMaxNumber - 4999},
  };
  for (const auto& c : cases) {
    const AppSettings s = sheet.copyWith({.batchStart = c.start, .batchCount = c.count});
    const std::optional<FollowUp> fixed = startWithinRun(s);
    ASSERT_EQ(fixed.has_value(), c.fixed.has_value()) << c.start;
    if (!fixed) continue;
    EXPECT_EQ(fixed->settings, s.copyWith({.batchStart = *c.fixed}));
    EXPECT_FALSE(fixed->note.empty());
    // The sheet is built whole: every code of the count, none refused.
    const std::optional<Batch> batch = buildBatchFor(fixed->settings);
    ASSERT_TRUE(batch) << c.start;
    EXPECT_EQ(static_cast<std::int64_t>(batch->items.size()), std::min<std::int64_t>(c.count, 5000));
  }
  EXPECT_EQ(startWithinRun(sheet.copyWith({.batchStart = std::numeric_limits<std::int64_t>::max()}))
                ->note,
            "Start number lowered to 999999999999995001 so that all 5000 codes fit below the "
            "largest running number, 1000000000000000000.");
  // Not a running-number sheet: nothing to bring back.
  for (const AppSettings& other :
       {sheet.copyWith({.mode = AppMode::twoD, .batchStart = -1}),
        sheet.copyWith({.batchStart = -1, .serialSource = SerialSource::list})}) {
    EXPECT_FALSE(startWithinRun(other));
  }
}

TEST(CarriableFormat, GivesTheOneDSymbologyAFormatItCarries) {
  const AppSettings defaults;
  const struct {
    AppMode mode;
    Symbology oneD;
    SgtinFormat format;
    std::optional<SgtinFormat> fixed;
  } cases[] = {
      {AppMode::oneD, Symbology::gs1_128, SgtinFormat::digitalLink, SgtinFormat::elementString},
      {AppMode::oneDSerial, Symbology::gs1_128, SgtinFormat::epcTagUri, SgtinFormat::elementString},
      {AppMode::oneD, Symbology::gs1_128, SgtinFormat::elementString, std::nullopt},
      // Code 128 carries a link as it is.
      {AppMode::oneD, Symbology::code128, SgtinFormat::digitalLink, std::nullopt},
      // EAN-13 carries no SGTIN format at all: nothing to pick, the readout says why.
      {AppMode::oneD, Symbology::ean13, SgtinFormat::digitalLink, std::nullopt},
      // 2D symbols and combined labels carry every format.
      {AppMode::twoD, Symbology::gs1_128, SgtinFormat::digitalLink, std::nullopt},
      {AppMode::comboSerial, Symbology::gs1_128, SgtinFormat::digitalLink, std::nullopt},
  };
  for (const auto& c : cases) {
    const AppSettings s = defaults.copyWith(
        {.mode = c.mode, .oneDSymbology = c.oneD, .data = defaults.data.copyWith({.sgtinFormat = c.format})});
    const std::optional<FollowUp> fixed = carriableFormat(s);
    ASSERT_EQ(fixed.has_value(), c.fixed.has_value()) << enumName(c.mode) << " " << enumName(c.format);
    if (!fixed) continue;
    EXPECT_EQ(fixed->settings, s.copyWith({.data = s.data.copyWith({.sgtinFormat = *c.fixed})}));
    EXPECT_TRUE(singleSizeFor(fixed->settings.copyWith({.mode = AppMode::oneD}))->hasSize());
  }
  const AppSettings oneD = defaults.copyWith({.mode = AppMode::oneD});
  EXPECT_EQ(carriableFormat(oneD)->note,
            "GS1-128 cannot carry “GS1 Digital Link”; the SGTIN format is now “GS1 element "
            "string”.");
  // Data at fault is the data's message, not a format change.
  EXPECT_FALSE(carriableFormat(oneD.copyWith({.data = oneD.data.copyWith({.gtin = "12"})})));
}

TEST(FollowUps, JoinsTheNotesOfEveryRuleThatApplied) {
  const AppSettings s = AppSettings{}.copyWith(
      {.mode = AppMode::oneDSerial, .batchStart = -3});
  const std::optional<FollowUp> both = followUps(s);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->settings.data.sgtinFormat, SgtinFormat::elementString);
  EXPECT_EQ(both->settings.batchStart, 0);
  EXPECT_EQ(both->note, carriableFormat(s)->note +
                            " Start number raised to 0, the first running number.");
  EXPECT_FALSE(followUps(AppSettings{}));
}

}  // namespace
}  // namespace kelm
