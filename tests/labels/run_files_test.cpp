// The files of an exported run and the file and page of each item, which the export writes and
// the reconciliation log names.
#include "labels/run_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelm {
namespace {

// partPath puts a dash and a part number of at least four digits before the last extension. With
// no extension the number goes at the end, and 10000 simply widens to five digits.
TEST(RunFiles, PartsAreNumberedBesideTheOutput) {
  const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
      {"run.pdf", 1, "run-0001.pdf"},
      {"/x/y/run.pdf", 12, "/x/y/run-0012.pdf"},
      {"run", 3, "run-0003"},
      {"a.b.pdf", 10000, "a.b-10000.pdf"},
  };
  for (const auto& [output, part, path] : cases) EXPECT_EQ(partPath(output, part), path);
}

// place maps a zero-based item index to its file and page. The file is item / perFile + 1, and the
// page is (item mod perFile) / perPage + 1. For example, item 11999 is 1999 into the third file,
// and 1999 / 24 = 83 gives page 84.
TEST(RunFiles, EachItemHasItsFileAndItsPageInThatFile) {
  struct Case {
    RunFiles files;
    std::size_t item;
    std::string file;
    std::int64_t page;
  };
  const RunFiles split{.output = "out/run.pdf", .items = 12000, .perFile = 5000, .perPage = 24};
  const RunFiles whole{.output = "batch.pdf", .items = 100, .perPage = 24};
  const std::vector<Case> cases = {
      {split, 0, "out/run-0001.pdf", 1},     {split, 23, "out/run-0001.pdf", 1},
      {split, 24, "out/run-0001.pdf", 2},    {split, 4999, "out/run-0001.pdf", 209},
      {split, 5000, "out/run-0002.pdf", 1},  {split, 11999, "out/run-0003.pdf", 84},
      {whole, 0, "batch.pdf", 1},            {whole, 99, "batch.pdf", 5},
      {RunFiles{.output = "x.pdf", .items = 3}, 2, "x.pdf", 0},  // no grid: no page
  };
  for (const Case& c : cases) {
    const RunFiles::Place place = c.files.place(c.item);
    EXPECT_EQ(place.file, c.file) << c.item;
    EXPECT_EQ(place.page, c.page) << c.item;
  }
  ASSERT_EQ(split.count(), 3u);
  // part is zero-based, so index 2 is the third file. Its first is 10000 and its last is the item
  // count, 12000, so the last part runs to the end.
  const RunFiles::Part last = split.part(2);
  EXPECT_EQ(last.first, 10000u);
  EXPECT_EQ(last.last, 12000u);
  EXPECT_EQ(last.path, "out/run-0003.pdf");
  EXPECT_EQ(whole.count(), 1u);
  EXPECT_EQ(whole.part(0).path, "batch.pdf");
  EXPECT_EQ(whole.part(0).last, 100u);
}

// Only a run drawn from a serial list is split across files. A numbered run with the same 10 per
// file is not split.
TEST(RunFiles, OnlyAListRunIsSplit) {
  const AppSettings sheet = AppSettings{}.copyWith({.mode = AppMode::twoDSerial});
  const std::optional<Batch> batch = buildBatchFor(sheet);
  ASSERT_TRUE(batch);
  const RunFiles sequence = RunFiles::of(sheet, batch, "run.pdf", 10);
  EXPECT_FALSE(sequence.split());
  EXPECT_EQ(sequence.items, 24u);
  EXPECT_EQ(sequence.perPage, batch->grid().perPage);
  const RunFiles list = RunFiles::of(
      sheet.copyWith({.serialSource = SerialSource::list}), batch, "run.pdf", 10);
  EXPECT_TRUE(list.split());
  // 24 items at 10 per file need three files.
  EXPECT_EQ(list.count(), 3u);
  // Without a batch the export is a single item, on page 1 of a single file.
  const RunFiles single = RunFiles::of(AppSettings{}, std::nullopt, "code.pdf");
  EXPECT_EQ(single.items, 1u);
  EXPECT_EQ(single.place(0).page, 1);
  EXPECT_EQ(suggestedExportName(AppMode::comboSerial), "batch.pdf");
  EXPECT_EQ(suggestedExportName(AppMode::oneD), "code.pdf");
  EXPECT_EQ(suggestedExportName(AppMode::combo), "label.png");
}

}  // namespace
}  // namespace kelm
