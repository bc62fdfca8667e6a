#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "labels/batch.h"

namespace kelm {
namespace {

const AppSettings kTwoDSerial = AppSettings{}.copyWith({.mode = AppMode::twoDSerial});

std::vector<std::string> numbers(const Batch& batch) {
  std::vector<std::string> out;
  for (const auto& item : batch.items)
    out.push_back(item.number);
  return out;
}

TEST(Batch, DefaultsInTwoDSerial) {
  const auto batch = buildBatchFor(kTwoDSerial);
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->items.size(), 24u);
  EXPECT_EQ(batch->items.front().number, "00001");
  EXPECT_EQ(batch->items.back().number, "00024");
  EXPECT_EQ(batch->items.front().prefix, "");
  EXPECT_EQ(batch->items[6].twoDData, "https://id.gs1.org/01/80614141123458/21/00007");
  EXPECT_FALSE(batch->items[6].oneDData);
  EXPECT_FALSE(batch->oneD);
  ASSERT_TRUE(batch->twoD);
  EXPECT_EQ(batch->twoD->data, batch->items.front().twoDData);
  EXPECT_EQ(batch->twoDSize->physical.widthPx, 246);
  EXPECT_EQ(batch->grid().pages, 1);
}

TEST(Batch, ClampsCountAndPadding) {
  struct Case {
    std::int64_t count, padding;
    std::size_t items;
    std::string first;
  };
  const std::vector<Case> cases{
      {0, 5, 1, "00001"},         {-3, 5, 1, "00001"}, {6000, 5, 5000, "00001"},
      {1, 20, 1, "000000000001"}, {1, -1, 1, "1"},     {1, 0, 1, "1"},
  };
  for (const auto& c : cases) {
    const auto batch =
        buildBatchFor(kTwoDSerial.copyWith({.batchCount = c.count, .batchPadding = c.padding}));
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->items.size(), c.items) << c.count;
    EXPECT_EQ(batch->items.front().number, c.first) << c.padding;
  }
}

TEST(Batch, NumbersGrowPastThePaddingAndStartAtZeroAtTheLeast) {
  const auto grow =
      buildBatchFor(kTwoDSerial.copyWith({.batchStart = 998, .batchCount = 3, .batchPadding = 0}));
  EXPECT_EQ(numbers(*grow), (std::vector<std::string>{"998", "999", "1000"}));
  EXPECT_EQ(grow->twoD->data, "https://id.gs1.org/01/80614141123458/21/998");

  // A negative start is clamped to 0, and the readout says so.
  const AppSettings negative =
      kTwoDSerial.copyWith({.batchStart = -5, .batchCount = 3, .batchPadding = 5});
  EXPECT_EQ(numbers(*buildBatchFor(negative)),
            (std::vector<std::string>{"00000", "00001", "00002"}));
  EXPECT_EQ(batchAdjustments(negative),
            std::vector<std::string>{
                "Start -5 is outside 0–1000000000000000000; numbering starts at 0."});
  EXPECT_EQ(paddedNumber(-5, 1), "-5");

  const auto prefixed = buildBatchFor(
      kTwoDSerial.copyWith({.batchPrefix = "LOT-", .batchStart = 7, .batchPadding = 3}));
  EXPECT_EQ(prefixed->items.front().number, "007");
  EXPECT_EQ(prefixed->items.front().serial(), "LOT-007");
}

TEST(Batch, ARunPastTheLargestNumberIsRefusedNeverCutShort) {
  constexpr std::int64_t kMax = Batch::kMaxNumber;
  const struct {
    std::int64_t start, count;
    std::optional<std::size_t> items;  // none: refused
  } cases[] = {
      {kMax - 4, 5, 5},
      {kMax - 4, 6, std::nullopt},
      {kMax, 1, 1},
      {std::numeric_limits<std::int64_t>::max() - 1, 5, std::nullopt},
      {std::numeric_limits<std::int64_t>::max(), 1, 1},  // clamped to 10^18
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const AppSettings s = kTwoDSerial.copyWith({.batchStart = c.start, .batchCount = c.count});
    const auto batch = buildBatchFor(s);
    ASSERT_EQ(batch.has_value(), c.items.has_value());
    if (batch) {
      EXPECT_EQ(batch->items.size(), *c.items);
      EXPECT_EQ(batch->items.back().number, "1000000000000000000");
    } else {
      const std::int64_t start = std::min(c.start, kMax);
      EXPECT_EQ(batchRefusal(s),
                "The run of " + std::to_string(c.count) + " codes from " + std::to_string(start) +
                    " would end at " + std::to_string(start + c.count - 1) +
                    ", past the largest running number, 1000000000000000000; lower the start "
                    "or the count.");
    }
  }
}

TEST(Batch, PayloadsFollowTheModeAndTheDataSource) {
  const AppSettings combo = AppSettings{}.copyWith({.mode = AppMode::comboSerial});
  const auto both = buildBatchFor(
      combo.copyWith({.data = combo.data.copyWith({.sgtinFormat = SgtinFormat::epcTagUri})}));
  ASSERT_TRUE(both);
  // The element string travels in bracket form to the GS1 symbols; the 2D code carries the same
  // AIs as a Digital Link whatever the source's own format.
  EXPECT_EQ(both->items.front().oneDData, "[01]80614141123458[21]00001");
  EXPECT_TRUE(both->oneD->gs1);
  EXPECT_FALSE(both->twoD->gs1);
  EXPECT_EQ(both->items.front().twoDData, "https://id.gs1.org/01/80614141123458/21/00001");
  EXPECT_EQ(both->oneD->ecLevel, QrEcLevel::medium);

  // Lot, expiry and further AIs stay on every item; only the serial runs.
  const auto lot = buildBatchFor(combo.copyWith(
      {.data = combo.data.copyWith({.lot = "B7", .expiry = "280131", .extraAis = "(91)x"}),
       .batchCount = 3}));
  ASSERT_TRUE(lot);
  for (std::size_t i = 0; i < lot->items.size(); ++i) {
    const std::string serial = "0000" + std::to_string(i + 1);
    EXPECT_EQ(lot->items[i].oneDData, "[01]80614141123458[17]280131[10]B7[91]x[21]" + serial);
    EXPECT_EQ(lot->items[i].twoDData,
              "https://id.gs1.org/01/80614141123458/10/B7/21/" + serial + "?17=280131&91=x");
  }
  EXPECT_EQ(both->oneD->logoSideMm, 0.0);

  const AppSettings oneD = AppSettings{}.copyWith(
      {.mode = AppMode::oneDSerial,
       .data = AppSettings{}.data.copyWith({.sgtinFormat = SgtinFormat::epcTagUri})});
  EXPECT_EQ(buildBatchFor(oneD)->items.front().oneDData, "urn:epc:id:sgtin:0614141.812345.00001");

  const DataSourceInput badGtin = AppSettings{}.data.copyWith({.gtin = "123"});
  EXPECT_FALSE(buildBatchFor(combo.copyWith({.data = badGtin})));
  const auto freeText = buildBatchFor(oneD.copyWith(
      {.data = badGtin.copyWith({.kind = DataSourceKind::rawText, .rawText = "LOT-"})}));
  ASSERT_TRUE(freeText);
  EXPECT_EQ(freeText->items.front().oneDData, "LOT-00001");

  EXPECT_FALSE(buildBatchFor(AppSettings{}));
  EXPECT_FALSE(buildBatchFor(AppSettings{}.copyWith({.mode = AppMode::combo})));
}

TEST(Batch, GridIsTheSheetsCells) {
  const auto batch = buildBatchFor(kTwoDSerial);
  // 246 dots = 20.828 mm wide: floor(178 / 24.828) = 7 columns. The Digital Link's 44
  // characters on the caption grid at 5 pt (3.01 pt a cell, 19 to the 59.04 pt line) take three
  // lines: the cell is 2 + 20.828 + 2 + 3 × 7 pt + 2 mm high, and floor(265 / 34.236) = 7 rows.
  EXPECT_EQ(batch->twoDCaptionLines, 3u);
  EXPECT_EQ(batch->oneDCaptionLines, 0u);
  const double point = 25.4 / 72;
  EXPECT_DOUBLE_EQ(batch->cell().heightMm, 2 + 246 / 300.0 * 25.4 + 2 + 3 * 7 * point + 2);
  EXPECT_EQ(batch->grid(), (SheetGrid{.columns = 7, .rows = 7, .perPage = 49, .pages = 1}));

  EXPECT_EQ(buildBatchFor(kTwoDSerial.copyWith({.batchColumns = 3}))->grid().columns, 3);
  const auto wide = buildBatchFor(AppSettings{}.copyWith(
      {.mode = AppMode::oneDSerial,
       .data = AppSettings{}.data.copyWith({.sgtinFormat = SgtinFormat::elementString}),
       .xDimensionMm = 2.0}));
  // 189 + 20 modules of 24 dots (2.032 mm) and the margins: no column fits.
  EXPECT_EQ(wide->grid().columns, 0);
  EXPECT_EQ(wide->warnings(), std::vector<std::string>{"A cell is 428.7 mm wide; A4 pages hold "
                                                       "cells up to 178.0 mm wide."});

  // The combined cell: 2D, its two lines, 4 mm, the 1D bars and the element string's line.
  const auto combo = buildBatchFor(AppSettings{}.copyWith({.mode = AppMode::comboSerial}));
  EXPECT_EQ(combo->oneDCaptionLines, 1u);
  EXPECT_DOUBLE_EQ(combo->cell().heightMm, 2 + combo->twoDSize->physical.heightMm + 2 +
                                               combo->twoDCaptionLines * 7 * point + 4 +
                                               combo->oneDSize->physical.heightMm + 2 + 7 * point +
                                               2);

  // Requested columns never exceed what fits on the sheet (178 mm of content, 2 mm around each
  // cell): 20 become 7, with a warning; auto and fitting requests warn of nothing.
  const auto tooMany = buildBatchFor(kTwoDSerial.copyWith({.batchColumns = 20}));
  EXPECT_EQ(tooMany->grid().columns, 7);
  EXPECT_EQ(tooMany->warnings(),
            std::vector<std::string>{"20 columns do not fit on A4; 7 columns are used."});
  const auto letter =
      buildBatchFor(kTwoDSerial.copyWith({.batchColumns = 8, .pageFormat = PageFormat::letter}));
  EXPECT_EQ(letter->warnings(),
            std::vector<std::string>{"8 columns do not fit on US Letter; 7 columns are used."});
  EXPECT_TRUE(batch->warnings().empty());
  EXPECT_TRUE(buildBatchFor(kTwoDSerial.copyWith({.batchColumns = 7}))->warnings().empty());

  // A caption that grows by a digit late in the run gives every cell its room: in a 53.28 pt
  // line (QR version 3: 17 cells of 5 pt) the number's sixth digit takes 34 characters to 35, a
  // third line.
  const auto grows = buildBatchFor(kTwoDSerial.copyWith(
      {.data = AppSettings{}.data.copyWith(
           {.kind = DataSourceKind::rawText, .rawText = std::string(28, 'K') + "-"}),
       .batchStart = 99990,
       .batchCount = 20,
       .batchPadding = 0}));
  ASSERT_TRUE(grows);
  const double width = grows->cellWidthMm();
  EXPECT_EQ(
      grows->twoDCaptionLines,
      SheetCell::captionLineCount(
          LabelCaption::hri(*grows->items.back().twoDData, grows->items.back().number), width));
  EXPECT_EQ(grows->twoDCaptionLines, 3u);
  EXPECT_EQ(2u, SheetCell::captionLineCount(
                    LabelCaption::hri(*grows->items.front().twoDData, grows->items.front().number),
                    width));
}

}  // namespace
}  // namespace kelm
