// A sheet of narrow Data Matrix codes sets its captions at the caption's least width (12 cells),
// as a single code's label does, by widening its cells: the PDF's caption lines read back that
// wide, the readout says so, and every cell still scans as its item.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "labels/serial_run.h"
#include "models/caption_layout.h"
#include "support/pdf_pages.h"
#include "support/pdf_tools.h"
#include "support/run_kelm.h"
#include "support/scan.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::commandOutput;
using testing::quoted;
using testing::runKelm;

constexpr int kItems = 40;

// The element string without its parentheses and group separators, as a scanner's text and a
// caption both carry it.
std::string bareElements(const std::string& text) {
  std::string bare;
  for (const char c : text) {
    if (c != '(' && c != ')' && c != '\x1D') bare += c;
  }
  return bare;
}

TEST(SheetCaptionWidth, NarrowDataMatrixCellsSetCaptionsAtTheLeastWidthAndScan) {
  const testing::TempDir dir;
  const std::vector<std::string> design{
      "--set", "workspace.mode=twoDSerial",  "--set", "workspace.twoDSymbology=dataMatrix",
      "--set", "data.sgtinFormat=elementString", "--set", "print.xDimensionMm=0.25",
      "--set", "serialization.count=" + std::to_string(kItems)};
  std::vector<std::string> size{"size"};
  size.insert(size.end(), design.begin(), design.end());
  const testing::Outcome readout = runKelm(size);
  ASSERT_EQ(readout.status, 0) << readout.err;
  EXPECT_NE(readout.out.find("of up to 12 characters (its least width), widening the cell to "),
            std::string::npos)
      << readout.out;

  const std::filesystem::path pdf = dir / "sheet.pdf";
  std::vector<std::string> exportArgs{"export", "-o", pdf.string()};
  exportArgs.insert(exportArgs.end(), design.begin(), design.end());
  const testing::Outcome exported = runKelm(exportArgs);
  ASSERT_EQ(exported.status, 0) << exported.err;

  // Each caption is "(01)80614141123458(21)000NN": 27 characters, which a line of 12 cells breaks
  // after "(01)80614141" where the symbol's own width (5 mm) would have broken it after 4.
  std::istringstream text(commandOutput("pdftotext " + quoted(pdf) + " -"));
  std::vector<std::string> captions;
  std::string caption;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("(01)")) {
      if (!caption.empty()) captions.push_back(caption);
      caption.clear();
      EXPECT_GE(line.size(), CaptionMetrics::kMinCells) << line;
      EXPECT_LE(line.size(), CaptionMetrics::kMinCells) << line;
    }
    if (line.starts_with("(01)") || !caption.empty()) caption += line;
    if (line.empty()) {
      if (!caption.empty()) captions.push_back(caption);
      caption.clear();
    }
  }
  if (!caption.empty()) captions.push_back(caption);
  ASSERT_EQ(captions.size(), static_cast<std::size_t>(kItems));

  // Every cell scans as its item, where the grid puts it.
  AppSettings settings;
  settings.mode = AppMode::twoDSerial;
  settings.twoDSymbology = Symbology::dataMatrix;
  settings.data.sgtinFormat = SgtinFormat::elementString;
  settings.xDimensionMm = 0.25;
  settings.batchCount = kItems;
  const auto made = SerialRun::of(settings);
  ASSERT_TRUE(std::holds_alternative<SerialRun>(made));
  const SheetCell cell = std::get<SerialRun>(made).layout().cell();
  ASSERT_TRUE(cell.twoD);
  const SheetGrid grid = SheetGrid::of(cell, PageFormat::a4, 0, kItems);
  ASSERT_EQ(testing::pdfPageCount(pdf), grid.pages);
  const QImage page = test::rasterisedPage(pdf, 1, 600);
  for (int item = 0; item < kItems; ++item) {
    const SheetGrid::Place place = grid.place(item, cell);
    ASSERT_EQ(place.page, 0);
    const test::Scan scan =
        test::scan(test::cropMm(page, place.leftMm, place.topMm + cell.twoD->symbolTopMm - 1,
                                cell.widthMm, cell.twoD->heightMm + 2, 600),
                   ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(scan.valid) << "item " << item;
    EXPECT_EQ(scan.symbologyIdentifier, "]d2") << "item " << item;
    EXPECT_EQ(bareElements(scan.text), bareElements(captions[static_cast<std::size_t>(item)]))
        << "item " << item;
  }
}

}  // namespace
}  // namespace kelm
