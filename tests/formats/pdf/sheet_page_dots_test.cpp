// A sheet page's dots against the sheet PDF rasterised by poppler at the sheet's resolution: the
// same pages, every module on the same dot, each caption in the same box, and every cell scans.
#include "render/dots/dot_sheet_page.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/pdf/batch_pdf.h"
#include "labels/batch.h"
#include "support/pdf_tools.h"
#include "support/scan.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::TempDir;

// The scene's dots as an image: black where a dot is inked.
QImage dotsOf(const DotScene& scene) {
  QImage image(scene.width(), scene.height(), QImage::Format_Grayscale8);
  image.fill(255);
  scene.paintBands([&](const DotBand& band) {
    for (int y = band.top(); y < band.top() + band.rows(); ++y) {
      const std::uint8_t* row = band.row(y);
      uchar* out = image.scanLine(y);
      for (int x = 0; x < band.width(); ++x)
        if ((row[x >> 3] >> (7 - (x & 7))) & 1) out[x] = 0;
    }
  });
  return image;
}

// Page `page` (from 1) of `pdf` as poppler prints it at `dpi` on a bi-level device.
QImage popplerPage(const std::filesystem::path& pdf, int page, double dpi) {
  const std::filesystem::path prefix = pdf.parent_path() / ("p" + std::to_string(page));
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -mono -f " +
                              std::to_string(page) + " -l " + std::to_string(page) +
                              " -singlefile " + testing::quoted(pdf) + " " +
                              testing::quoted(prefix);
  if (testing::shell(command) != 0) return {};
  QImageReader reader(QString::fromStdString(prefix.string() + ".pbm"));
  reader.setAllocationLimit(0);  // a page at 600 DPI is beyond the default
  return reader.read().convertToFormat(QImage::Format_Grayscale8);
}

struct Box {
  int left, top, right, bottom;  // right and bottom excluded
  bool empty() const { return right <= left || bottom <= top; }
};

Box dotsBox(double leftMm, double topMm, double widthMm, double heightMm, double dpi) {
  const auto d = [&](double mm) { return static_cast<int>(std::lround(mm * dpi / 25.4)); };
  return {d(leftMm), d(topMm), d(leftMm + widthMm), d(topMm + heightMm)};
}

// The dark runs of a line of pixels: where each starts and ends.
std::vector<std::pair<int, int>> runsOf(const std::vector<bool>& dark) {
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < static_cast<int>(dark.size()); ++i) {
    if (!dark[i]) continue;
    const int start = i;
    while (i < static_cast<int>(dark.size()) && dark[i]) ++i;
    runs.emplace_back(start, i);
  }
  return runs;
}

// Rows and columns of `box` where the bars or modules of the two images do not stand on the same
// dots: a run that starts elsewhere, or ends more than a dot off. Poppler inks every dot a shape
// touches (a shape ending on a dot boundary takes the dot after it too), and stretches an image
// whose far edge falls inside a dot by that dot, repeating its last row or column there: such a
// line, blank in ours and the repeat of the line before in theirs, is no mismatch.
int edgeMismatches(const QImage& ours, const QImage& theirs, const Box& box) {
  const auto dark = [](const QImage& image, int x, int y) {
    return x < image.width() && y < image.height() && image.constScanLine(y)[x] < 128;
  };
  const auto same = [](const std::vector<std::pair<int, int>>& a,
                       const std::vector<std::pair<int, int>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].first != b[i].first || std::abs(a[i].second - b[i].second) > 1) return false;
    return true;
  };
  int mismatches = 0;
  const auto compare = [&](int lines, int length, const auto& at) {
    std::vector<std::pair<int, int>> previous;
    for (int line = 0; line < lines; ++line) {
      std::vector<bool> a, b;
      for (int i = 0; i < length; ++i) {
        const auto [x, y] = at(line, i);
        a.push_back(dark(ours, x, y));
        b.push_back(dark(theirs, x, y));
      }
      const auto ourRuns = runsOf(a);
      const auto theirRuns = runsOf(b);
      const bool stretched = ourRuns.empty() && !theirRuns.empty() && theirRuns == previous;
      if (!same(ourRuns, theirRuns) && !stretched) ++mismatches;
      previous = theirRuns;
    }
  };
  compare(box.bottom - box.top, box.right - box.left,
          [&](int line, int i) { return std::pair(box.left + i, box.top + line); });
  compare(box.right - box.left, box.bottom - box.top,
          [&](int line, int i) { return std::pair(box.left + line, box.top + i); });
  return mismatches;
}

// The smallest box around the dark pixels in `box`.
Box inkIn(const QImage& image, const Box& box) {
  Box ink{box.right, box.bottom, box.left, box.top};
  for (int y = box.top; y < box.bottom; ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = box.left; x < box.right; ++x) {
      if (row[x] >= 128) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
             std::max(ink.bottom, y + 1)};
    }
  }
  return ink;
}

struct SheetCase {
  const char* name;
  AppSettings::Changes changes;
};

TEST(DotSheetPage, EveryPageIsTheSheetPdfsPageDotForDot) {
  const SheetCase cases[] = {
      {"2D QR, 70 codes", {.mode = AppMode::twoDSerial, .batchCount = 70}},
      {"2D Data Matrix at 600 DPI",
       {.mode = AppMode::twoDSerial, .twoDSymbology = Symbology::dataMatrix, .dpi = 600.0}},
      {"1D + 2D on Letter",
       {.mode = AppMode::comboSerial, .batchCount = 30, .pageFormat = PageFormat::letter}},
      {"1D GS1-128 at 203 DPI",
       {.mode = AppMode::oneDSerial,
        .data = DataSourceInput{}.copyWith({.lot = "LOT-2026-0042-A",
                                            .sgtinFormat = SgtinFormat::elementString}),
        .dpi = 203.0,
        .xDimensionMm = 0.25}},
      {"EAN-13 in 3 columns",
       {.mode = AppMode::oneDSerial,
        .oneDSymbology = Symbology::ean13,
        .data = DataSourceInput{}.copyWith(
            {.kind = DataSourceKind::rawText, .rawText = "40063813339"}),
        .batchStart = 0,
        .batchCount = 3,
        .batchPadding = 1,
        .batchColumns = 3}},
  };
  const auto font = MonoFont::open();
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AppSettings settings = AppSettings{}.copyWith(c.changes);
    const std::optional<Batch> batch = buildBatchFor(settings);
    ASSERT_TRUE(batch && batch->hasGrid());
    TempDir dir;
    const auto pdf = dir / "sheet.pdf";
    {
      const std::vector<unsigned char> bytes = BatchPdf::build(*batch, std::nullopt);
      std::ofstream(pdf, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const SheetGrid grid = batch->grid();
    ASSERT_EQ(testing::pdfPageCount(pdf), grid.pages);
    const SheetCell cell = batch->cell();
    const double dpi = DotSheetPage::dpiOf(*batch);
    for (std::int64_t page = 0; page < grid.pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1));
      const QImage ours = dotsOf(DotSheetPage::scene(*batch, page, font));
      const QImage theirs = popplerPage(pdf, static_cast<int>(page + 1), dpi);
      ASSERT_FALSE(theirs.isNull());
      EXPECT_EQ(ours.height(), theirs.height());
      EXPECT_LE(std::abs(ours.width() - theirs.width()), 1);
      if (const char* dump = std::getenv("KELM_DUMP_SHEET_PAGES")) {
        ours.save(QString("%1/ours-%2.png").arg(dump).arg(page));
        theirs.save(QString("%1/theirs-%2.png").arg(dump).arg(page));
      }
      // The rulers: every tick of both scales and the vernier where the PDF draws it, each
      // stroke within a dot of poppler's (which widens a stroke to every dot it touches).
      const double widthMm = pageWidthMm(settings.pageFormat);
      const double heightMm = pageHeightMm(settings.pageFormat);
      const Box horizontal = dotsBox(8, heightMm - 21, widthMm - 16, 13, dpi);
      const Box vertical = dotsBox(widthMm - 21, 8, 13, heightMm - 16, dpi);
      for (const Box& ruler : {horizontal, vertical}) {
        const Box a = inkIn(ours, ruler);
        const Box b = inkIn(theirs, ruler);
        EXPECT_NEAR(a.left, b.left, 1);
        EXPECT_NEAR(a.top, b.top, 1);
        // The far edges are the labels' glyphs, each rasteriser's own face.
        EXPECT_NEAR(a.right, b.right, 0.3 * dpi / 25.4);
        EXPECT_NEAR(a.bottom, b.bottom, 0.3 * dpi / 25.4);
      }
      // Through the millimetre ticks, half a millimetre inside each ruler's edge they hang from.
      const auto ticks = [&](const QImage& image, bool across) {
        std::vector<bool> dark;
        if (across) {
          const int y = static_cast<int>((heightMm - 21 + 0.5) * dpi / 25.4);
          for (int x = horizontal.left; x < horizontal.right; ++x)
            dark.push_back(image.constScanLine(y)[x] < 128);
        } else {
          const int x = static_cast<int>((widthMm - 21 + 0.5) * dpi / 25.4);
          for (int y = vertical.top; y < vertical.bottom; ++y)
            dark.push_back(image.constScanLine(y)[x] < 128);
        }
        return runsOf(dark);
      };
      for (const bool across : {true, false}) {
        const auto ourTicks = ticks(ours, across);
        const auto theirTicks = ticks(theirs, across);
        ASSERT_EQ(ourTicks.size(), theirTicks.size());
        EXPECT_GT(ourTicks.size(), 150u);
        for (std::size_t t = 0; t < ourTicks.size(); ++t) {
          EXPECT_NEAR(ourTicks[t].first, theirTicks[t].first, 1) << "tick " << t;
          EXPECT_NEAR(ourTicks[t].second, theirTicks[t].second, 1) << "tick " << t;
        }
      }
      for (std::int64_t i = page * grid.perPage;
           i < std::min<std::int64_t>((page + 1) * grid.perPage,
                                      static_cast<std::int64_t>(batch->items.size()));
           ++i) {
        const SheetGrid::Place place = grid.place(i, cell);
        const auto check = [&](const SheetCell::Part& part, const SizeResult& size,
                               Symbology symbology, const std::string& data) {
          const double w = size.physical.widthMm;
          const double left = place.leftMm + SheetCell::kMarginMm + (cell.contentWidthMm - w) / 2;
          const Box symbol =
              dotsBox(left, place.topMm + part.symbolTopMm, w, size.physical.heightMm, dpi);
          EXPECT_EQ(edgeMismatches(ours, theirs, symbol), 0) << "cell " << i;
          const Box text = dotsBox(place.leftMm, place.topMm + part.textTopMm - 0.3,
                                   cell.widthMm, SheetCell::textHeightMm(part.textLines) + 0.6, dpi);
          const Box a = inkIn(ours, text);
          const Box b = inkIn(theirs, text);
          ASSERT_FALSE(a.empty() || b.empty()) << "cell " << i;
          const double tolerance = 0.4 * dpi / 25.4;  // caption glyphs are each rasteriser's own
          EXPECT_NEAR(a.top, b.top, tolerance) << "cell " << i;
          EXPECT_NEAR(a.bottom, b.bottom, tolerance) << "cell " << i;
          EXPECT_NEAR(a.left + a.right, b.left + b.right, 2 * tolerance) << "cell " << i;
          const QImage cut = ours.copy(symbol.left, symbol.top, symbol.right - symbol.left,
                                       symbol.bottom - symbol.top);
          const test::Scan read = test::scan(cut, test::formatOf(symbology));
          EXPECT_TRUE(read.valid) << "cell " << i;
          (void)data;
        };
        const BatchItem& item = batch->items[static_cast<std::size_t>(i)];
        if (cell.twoD && item.twoDData)
          check(*cell.twoD, *batch->twoDSize, batch->twoD->symbology, *item.twoDData);
        if (cell.oneD && item.oneDData)
          check(*cell.oneD, *batch->oneDSize, batch->oneD->symbology, *item.oneDData);
      }
    }
  }
}

}  // namespace
}  // namespace kelm
