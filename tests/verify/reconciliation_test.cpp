// A sheet Kelm printed, verified against its design: untouched, and with a label missing, one
// printed twice, one foreign and one whose expiry differs.
#include <gtest/gtest.h>

#include <sstream>

#include "labels/serial_run.h"
#include "state/serial_log_csv.h"
#include "verify/expected_items.h"
#include "verify/reconciliation.h"
#include "verify/verify_files.h"
#include "verify_prints.h"

namespace kelm {
namespace {

using Outcome = Reconciliation::Outcome;

// Twelve serialized DataMatrix items with lot L7. The expiry can be overridden so that a second
// sheet differs from this one only in AI (17) and lays out its items identically.
AppSettings sheetDesign(const std::string& expiry = "271231") {
  return AppSettings{}.copyWith({.mode = AppMode::twoDSerial,
                                 .twoDSymbology = Symbology::dataMatrix,
                                 .data = DataSourceInput{}.copyWith({.lot = "L7",
                                                                     .expiry = expiry,
                                                                     .sgtinFormat = SgtinFormat::elementString}),
                                 .batchPrefix = "S",
                                 .batchCount = 12});
}

std::vector<VerifiedCode> codesOf(const std::vector<GrayImage>& pages) {
  // Decodes every page in order and tags each code with file "sheet.pdf" and a 1-based page number
  // (index p gives page p + 1). The results are concatenated into one list.
  std::vector<VerifiedCode> codes;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (VerifiedCode& c : verifyPage(pages[p], {"sheet.pdf", static_cast<int>(p + 1)}, false)) {
      codes.push_back(std::move(c));
    }
  }
  return codes;
}

// The found code carrying item `item` of `expected`.
const FoundCode& codeOfItem(const std::vector<VerifiedCode>& codes, const std::vector<ExpectedSymbol>& expected,
                            std::size_t item) {
  // Only readable codes are compared, by matchKey, so unreadable finds are skipped. If nothing
  // matches, a non-fatal failure is recorded and the first code is returned so the test can go on;
  // `codes` must then be non-empty.
  for (const VerifiedCode& c : codes) {
    if (c.code.readable && matchKey(c.code) == matchKey(expected[item - 1])) return c.code;
  }
  ADD_FAILURE() << "item " << item << " not found";
  return codes.front().code;
}

TEST(Reconciliation, AnUntouchedSheetReconcilesEveryItemWithItsAim) {
  const AppSettings design = sheetDesign();
  const std::vector<ExpectedSymbol> expected = expectedFromDesign(design);
  // Twelve is the batchCount of sheetDesign.
  ASSERT_EQ(expected.size(), 12u);
  ASSERT_TRUE(expected[0].elements);
  // "]d2" is the symbology identifier for GS1 DataMatrix, which is what an element-string design
  // should produce.
  EXPECT_EQ(expected[0].aim(), "]d2");
  const std::vector<VerifiedCode> codes = codesOf(test::sheetOf(design, 300));
  const Reconciliation r = reconcile(expected, codes);
  EXPECT_TRUE(r.reconciles());
  EXPECT_EQ(r.count(Outcome::found), 12u);
}

TEST(Reconciliation, NamesTheMissingTheDuplicatedTheForeignAndTheDiffering) {
  const AppSettings design = sheetDesign();
  const std::vector<ExpectedSymbol> expected = expectedFromDesign(design);
  std::vector<GrayImage> pages = test::sheetOf(design, 300);
  ASSERT_EQ(pages.size(), 1u);
  GrayImage& page = pages.front();
  const std::vector<VerifiedCode> clean = codesOf(pages);
  // The corners are padded by 10 pixels so that blanking and copying take the whole symbol and not
  // just the area inside its corners.
  const double margin = 10;
  // Item 3 is not printed; item 7 is printed a second time, below the last row.
  const test::Box third = test::boxOf(codeOfItem(clean, expected, 3), margin);
  // Painting the box white (255) erases item 3 entirely.
  test::fill(page, third.left, third.top, third.right, third.bottom, 255);
  const test::Box seventh = test::boxOf(codeOfItem(clean, expected, 7), margin);
  const test::Box last = test::boxOf(codeOfItem(clean, expected, 12), margin);
  // The box height is added twice below the last item. For example, a box from y=900 to y=1000
  // gives 1000 + 2·100 = 1200, leaving a one-box gap under the last row.
  const int below = static_cast<int>(last.bottom + 2 * (last.bottom - last.top));
  // Source and destination are the same image. This is safe here only because the destination lies
  // below every printed row.
  test::copyBox(page, page, seventh, static_cast<int>(last.left), below);
  // A code of another design lands beside it.
  const AppSettings foreignDesign = design.copyWith(
      {.mode = AppMode::twoD, .data = design.data.copyWith({.serial = "FOREIGN1"})});
  // Mode twoD is not serialized, so this export holds exactly one code, which the next assertion
  // relies on.
  const GrayImage foreign = test::printOf(foreignDesign);
  const std::vector<FoundCode> foreignCodes = findCodes(foreign);
  ASSERT_EQ(foreignCodes.size(), 1u);
  // The 600-pixel offset places the foreign code to the right of the duplicate so the two don't
  // overlap.
  test::copyBox(page, foreign, test::boxOf(foreignCodes[0], margin), static_cast<int>(last.left) + 600, below);
  // Item 9 is printed with another expiry over its own (the other sheet lays its items out
  // alike).
  const std::vector<GrayImage> otherPages = test::sheetOf(sheetDesign("281130"), 300);
  const test::Box ninth = test::boxOf(codeOfItem(clean, expected, 9), margin);
  // The same box is copied from the other sheet onto the same spot. The result is a code reconcile
  // pairs with item 9 that differs only in expiry, so it is reported as differing rather than
  // missing or foreign.
  test::copyBox(page, otherPages.front(), ninth, static_cast<int>(ninth.left), static_cast<int>(ninth.top));

  const std::vector<VerifiedCode> codes = codesOf(pages);
  const Reconciliation r = reconcile(expected, codes);
  EXPECT_FALSE(r.reconciles());
  // lines is indexed from zero, so item n sits at lines[n - 1].
  EXPECT_EQ(r.lines[2].outcome, Outcome::missing);
  EXPECT_EQ(r.lines[6].outcome, Outcome::duplicated);
  EXPECT_EQ(r.lines[6].codes.size(), 2u);
  EXPECT_EQ(r.lines[8].outcome, Outcome::differs);
  EXPECT_EQ(r.lines[8].detail, "AI (17) reads 281130, expected 271231");
  ASSERT_EQ(r.unexpected.size(), 1u);
  // unexpected holds indices into `codes`.
  EXPECT_NE(codes[r.unexpected[0]].code.bytes.find("FOREIGN1"), std::string::npos);
  // The 12 items minus one missing, one duplicated and one differing leave 9 found.
  EXPECT_EQ(r.count(Outcome::found), 9u);
  EXPECT_TRUE(r.unreadable.empty());
}

TEST(Reconciliation, ASheetRenderedAt600DpiWithNoiseFindsEveryItem) {
  const AppSettings design = sheetDesign().copyWith({.batchCount = 40});
  std::vector<GrayImage> pages = test::sheetOf(design, 600);
  // The noise is a fixed-seed generator of ±40 grey levels, so every run sees the same pixels.
  for (GrayImage& page : pages) page = test::noisy(std::move(page), 40);
  const Reconciliation r = reconcile(expectedFromDesign(design), codesOf(pages));
  EXPECT_TRUE(r.reconciles());
  EXPECT_EQ(r.count(Outcome::found), 40u);
}

TEST(Reconciliation, TheReconciliationLogListsWhatTheDesignDoes) {
  const AppSettings design = sheetDesign();
  std::ostringstream csv;
  const auto made = SerialRun::of(design);
  // made is a variant, and std::get throws if SerialRun::of did not yield a run.
  const SerialRun& run = std::get<SerialRun>(made);
  // The CSV is written and then parsed back, so any field the log drops would show up as a
  // mismatch against the design.
  writeRunLogCsv(csv, design, run, RunFiles::of(design, run.layout(), "sheet.pdf", RunFiles::kDefaultPerFile));
  std::istringstream in(csv.str());
  const std::vector<ExpectedSymbol> fromLog = expectedFromLog(in);
  const std::vector<ExpectedSymbol> fromDesign = expectedFromDesign(design);
  ASSERT_EQ(fromLog.size(), fromDesign.size());
  for (std::size_t i = 0; i < fromLog.size(); ++i) {
    EXPECT_EQ(fromLog[i].item, i + 1);
    EXPECT_EQ(matchKey(fromLog[i]), matchKey(fromDesign[i]));
    EXPECT_EQ(fromLog[i].file, "sheet.pdf");
    EXPECT_EQ(fromLog[i].page, 1);
  }
}

}  // namespace
}  // namespace kelm
