// A 12,000-item list run exported to run.pdf: three files, each naming its items in its metadata,
// its first and last pages' cells scanning as the list's serials in order, and the CSV log of the
// same export naming for every item the file and the page that print it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "labels/serial_run.h"
#include "support/pdf_pages.h"
#include "support/pdf_tools.h"
#include "support/run_kelm.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
using testing::quoted;
using testing::runKelm;

// The parts below hold 5,000 items each, so 12,000 items make three files: 5,000, 5,000 and 2,000.
constexpr int kItems = 12000;

// Index 0 gives R10000 and index 11999 gives R21999, so every serial has the same length.
std::string serialOf(int index) {
  return "R" + std::to_string(10000 + index);
}

// The QR text expected for an item: the GS1 Digital Link URI with the run's GTIN and the item's
// serial.
std::string payloadOf(int index) {
  return "https://id.gs1.org/01/80614141123458/21/" + serialOf(index);
}

// Splits on every comma, with no handling of quotes.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST(SplitListRun, FilesNameTheirItemsScanInOrderAndAgreeWithTheLog) {
  const testing::TempDir dir;
  std::string list;
  for (int i = 0; i < kItems; ++i) list += serialOf(i) + "\n";
  testing::writeText(dir / "list.txt", list);
  const std::vector<std::string> run{"--set", "workspace.mode=twoDSerial", "--set",
                                     "serialization.source=list", "--set",
                                     "serialization.listPath=" + (dir / "list.txt").string()};
  const std::string output = (dir / "run.pdf").string();
  // Builds the same run in-process to get the cell the export lays out, so that each item's
  // position on a page can be computed and cropped.
  const auto made = SerialRun::of(AppSettings{}.copyWith(
      {.mode = AppMode::twoDSerial,
       .serialSource = SerialSource::list,
       .serialListPath = (dir / "list.txt").string()}));
  ASSERT_TRUE(std::holds_alternative<SerialRun>(made));
  const SheetCell cell = std::get<SerialRun>(made).layout().cell();
  ASSERT_TRUE(cell.twoD);
  std::vector<std::string> exportArgs{"export", "-o", output};
  exportArgs.insert(exportArgs.end(), run.begin(), run.end());
  const testing::Outcome exported = runKelm(exportArgs);
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The output name run.pdf is never written itself; the export writes numbered files instead.
  ASSERT_EQ(dir.entries(), (std::vector<std::string>{"list.txt", "run-0001.pdf", "run-0002.pdf",
                                                     "run-0003.pdf"}));

  struct Part {
    std::string name;
    int first;
    int last;  // the last item, included
  };
  const std::vector<Part> parts = {
      {"run-0001.pdf", 0, 4999}, {"run-0002.pdf", 5000, 9999}, {"run-0003.pdf", 10000, 11999}};
  std::map<std::string, int> pages;
  for (const Part& part : parts) {
    const std::filesystem::path pdf = dir / part.name;
    // The range is 1-based and has no thousands separators: part {5000, 9999} gives "5001–10000 of
    // 12000".
    const std::string range = std::to_string(part.first + 1) + "–" +
                              std::to_string(part.last + 1) + " of " + std::to_string(kItems);
    const std::string info = commandOutput("pdfinfo " + quoted(pdf));
    EXPECT_NE(info.find("Title:           Kelm: batch sheet, items " + range + "\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Subject:         Items " + range + "\n"), std::string::npos) << info;
    pages[part.name] = testing::pdfPageCount(pdf);
    ASSERT_GT(pages[part.name], 1) << part.name;

    // The part's first and last cells scan as its first and last serials, where the sheet's
    // grid puts them, and so do the cells beside them: the list's order on the page.
    const SheetGrid grid = SheetGrid::of(cell, PageFormat::a4, 0, part.last + 1 - part.first);
    ASSERT_EQ(grid.pages, pages[part.name]);
    // Checks the first two and the last two items of each part.
    for (const int item : {part.first, part.first + 1, part.last - 1, part.last}) {
      const SheetGrid::Place place = grid.place(item - part.first, cell);
      // place.page counts from 0, while rasterisedPage counts pages from 1.
      const QImage page = test::rasterisedPage(pdf, static_cast<int>(place.page) + 1, 300);
      const test::Scan scan =
          test::scan(test::cropMm(page, place.leftMm + SheetCell::kMarginMm,
                                  place.topMm + cell.twoD->symbolTopMm, cell.contentWidthMm,
                                  cell.twoD->heightMm, 300),
                     ZXing::BarcodeFormat::QRCode);
      EXPECT_EQ(scan.text, payloadOf(item)) << part.name << ", item " << item;
    }
  }

  // The log of that export names, for every item, the file and the page that print it.
  std::vector<std::string> logArgs{"log", "--csv", "--pdf", output};
  logArgs.insert(logArgs.end(), run.begin(), run.end());
  const testing::Outcome log = runKelm(logArgs);
  ASSERT_EQ(log.status, 0) << log.err;
  std::istringstream lines(log.out);
  std::string line;
  std::getline(lines, line);
  // The trailing \r is expected because rows end in CRLF and getline removes only the \n.
  EXPECT_EQ(line, "number,serial,(01),payload,file,page\r");
  std::vector<std::vector<std::string>> rows;
  while (std::getline(lines, line)) rows.push_back(fieldsOf(line.substr(0, line.size() - 1)));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kItems));
  for (const Part& part : parts) {
    // Samples each part's first item, the item 1,234 later, and its last item.
    for (const int item : {part.first, part.first + 1234, part.last}) {
      const std::vector<std::string>& row = rows[static_cast<std::size_t>(item)];
      ASSERT_EQ(row.size(), 6u);
      EXPECT_EQ(row[1], serialOf(item));
      EXPECT_EQ(row[4], (dir / part.name).string()) << "item " << item;
      // The log's page number counts from 1, as pdftotext's -f and -l do, so only that page's text
      // is extracted.
      const int page = std::stoi(row[5]);
      ASSERT_LE(page, pages[part.name]) << "item " << item;
      const std::string text =
          commandOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                        " " + quoted(dir / part.name) + " -");
      // The serial followed by a newline must appear as its own line of that page's text.
      EXPECT_NE(text.find(serialOf(item) + "\n"), std::string::npos)
          << "item " << item << " is not on page " << page << " of " << part.name;
    }
  }
  // Another --per-file names other files: item 8001 starts the third file of 4,000 items.
  std::vector<std::string> smaller = logArgs;
  smaller.insert(smaller.end(), {"--per-file", "4000"});
  const testing::Outcome other = runKelm(smaller);
  ASSERT_EQ(other.status, 0) << other.err;
  // Index 8000 divided by 4,000 gives 2, so the item opens the third file, on page 1; the row sits
  // between CRLFs with the bare GTIN in its (01) column.
  EXPECT_NE(other.out.find("\r\n8001," + serialOf(8000) + ",80614141123458," + payloadOf(8000) +
                           "," + (dir / "run-0003.pdf").string() + ",1\r\n"),
            std::string::npos);
}

// --pdf without --csv, --per-file with --json, an empty --pdf and a --per-file of 0 must each exit
// 2 and print nothing.
TEST(SplitListRun, LogFileOptionsGoWithCsv) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"log", "--pdf", "run.pdf"},
        std::vector<std::string>{"log", "--json", "--per-file", "10"},
        std::vector<std::string>{"log", "--csv", "--pdf", ""},
        std::vector<std::string>{"log", "--csv", "--per-file", "0"}}) {
    const testing::Outcome outcome = runKelm(args);
    EXPECT_EQ(outcome.status, 2) << args.back();
    EXPECT_EQ(outcome.out, "") << args.back();
  }
}

}  // namespace
}  // namespace kelm
