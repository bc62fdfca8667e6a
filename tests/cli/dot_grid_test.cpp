// Every position lies on the printer's dot grid: a 1D PDF's bar edges, read from its content
// stream with qpdf, land within 0.01 dot of a whole dot however long the symbol, and the PNG's
// ruler ticks stand on the dot nearest their millimetre.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "render/ruler_layout.h"
#include "support/pdf_tools.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

using kelm::testing::TempDir;

// How far `points` lies from the nearest whole dot at `dpi`, in dots.
double offGrid(double points, double dpi) {
  const double dots = points * dpi / 72;
  return std::abs(dots - std::round(dots));
}

TEST(DotGrid, PdfBarEdgesLandOnWholeDots) {
  TempDir dir;
  for (const char* dpi : {"152", "203.2", "300", "600"}) {
    SCOPED_TRACE(std::string(dpi) + " DPI");
    const std::string pdf = (dir / "code.pdf").string();
    // A long GS1-128: about 94 mm of bars.
    const testing::ChildOutcome r = testing::runBinary(
        KELM_BINARY, {"export", "-o", pdf, "--set", "workspace.mode=oneD", "--set",
                      std::string("print.dpi=") + dpi, "--set", "print.xDimensionMm=0.5", "--set",
                      "data.sgtinFormat=elementString", "--set", "data.lot=ABCDEFGHIJKLMNOPQRST"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::string content = testing::uncompressedPdf(pdf);
    const double resolution = std::stod(dpi);
    // The page's own flip, then the symbol's scale: "sx 0 0 -sy tx ty cm".
    const std::regex place(R"(([0-9.]+) 0 0 -([0-9.]+) ([-0-9.]+) ([-0-9.]+) cm)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(content, m, place));
    const double sx = std::stod(m[1]), sy = std::stod(m[2]);
    const double tx = std::stod(m[3]), ty = std::stod(m[4]);
    const std::string bars = m.suffix().str().substr(0, m.suffix().str().find("Q"));
    const std::regex rect(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re)");
    std::size_t count = 0;
    double worst = 0;
    double far = 0;
    for (auto it = std::sregex_iterator(bars.begin(), bars.end(), rect); it != std::sregex_iterator();
         ++it) {
      const double left = std::stod((*it)[1]), top = std::stod((*it)[2]);
      const double width = std::stod((*it)[3]), height = std::stod((*it)[4]);
      for (const double x : {tx + sx * left, tx + sx * (left + width)}) {
        worst = std::max(worst, offGrid(x, resolution));
        far = std::max(far, x);
      }
      // Down from the symbol's own top, which lies -ty below the flipped page's top.
      for (const double y : {-ty + sy * top, -ty + sy * (top + height)})
        worst = std::max(worst, offGrid(y, resolution));
      ++count;
    }
    EXPECT_GT(count, 30u);
    EXPECT_GT(far / 72 * 25.4, 80.0);  // the symbol is long enough to show any drift
    EXPECT_LT(worst, 0.01);
  }
}

TEST(DotGrid, RulerTicksStandOnTheNearestDot) {
  TempDir dir;
  for (const double dpi : {152.0, 203.2, 300.0}) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    const std::string png = (dir / "code.png").string();
    const testing::ChildOutcome r = testing::runBinary(
        KELM_BINARY, {"export", "-o", png, "--set", "print.dpi=" + std::to_string(dpi)});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_Grayscale8);
    const int band = rulerBandDots(dpi);
    const int labelWidth = image.width() - band;
    // One dot into the band below the label, where every millimetre tick hangs.
    const uchar* row = image.constScanLine(image.height() - band + 1);
    std::vector<int> centres;
    for (int x = 0; x < labelWidth;) {
      if (row[x] >= 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < labelWidth && row[x] < 128) ++x;
      centres.push_back(start + x - 1);  // twice the run's centre
    }
    ASSERT_GT(centres.size(), 5u);
    for (std::size_t k = 0; k < centres.size(); ++k) {
      const double mm = static_cast<double>(k) * dpi / 25.4;
      // A run of odd width is centred on a dot: on the one nearest the millimetre.
      EXPECT_NEAR(centres[k] / 2.0, std::round(mm), 0.51) << "tick " << k << " at " << mm;
    }
  }
}

}  // namespace
}  // namespace kelm::cli
