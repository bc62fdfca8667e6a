// Print truth over the export matrix: in the exported PNG, the symbol found from its dark modules
// plus its quiet zones is exactly the size the readout states, every edge lies on a whole dot, and
// the symbol reads back with zxing-cpp to its payload.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/ruler.h"
#include "render/scan.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "support/random_text.h"
#include "ui/export_actions.h"

namespace kelm {
namespace {

using test::formatOf;

bool dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 128;
}

bool pure(QRgb pixel) {
  return pixel == 0xFF000000 || pixel == 0xFFFFFFFF;
}

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The export as decoded from its PNG, without the ruler bands below and to the right.
QImage exportedImage(const AppSettings& settings) {
  const auto png = ExportActions::pngExport(settings);
  if (!png) throw std::runtime_error("nothing exported");
  const QImage image = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
  const int band = Ruler::bandDots(settings.dpi);
  return image.copy(0, 0, image.width() - band, image.height() - band);
}

// The first block of rows with ink from the top, ended by more than `gap` white rows (a
// caption or a second symbol lies further away than that), and its ink columns.
Box firstInkBlock(const QImage& image, int gap) {
  Box box{image.width(), -1, -1, -1};
  int white = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width(); ++x) {
      if (!dark(image, x, y)) continue;
      ink = true;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
    }
    if (ink) {
      if (box.top < 0) box.top = y;
      box.bottom = y;
      white = 0;
    } else if (box.top >= 0 && ++white > gap) {
      break;
    }
  }
  return box;
}

int moduleDots(const AppSettings& s) {
  return std::max(1, static_cast<int>(std::lround(s.xDimensionMm / 25.4 * s.dpi)));
}


// What a scanner reads: GS1-128 without its parentheses, Code 39 with its start and stop.
std::string scannedPayload(Symbology s, const std::string& payload) {
  if (s != Symbology::gs1_128) return payload;
  std::string digits;
  for (char c : payload)
    if (c != '(' && c != ')' && c != '[' && c != ']') digits += c;
  return digits;
}

std::string freeText(int bytes) {
  return testing::randomText(bytes,
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789./-");
}

AppSettings singleCode(Symbology symbology, const std::string& payload, double dpi, double x) {
  const AppSettings base;
  return base.copyWith(
      {.mode = is2D(symbology) ? AppMode::twoD : AppMode::oneD,
       .oneDSymbology = is2D(symbology) ? base.oneDSymbology : symbology,
       .twoDSymbology = is2D(symbology) ? symbology : base.twoDSymbology,
       .data = base.data.copyWith({.kind = DataSourceKind::rawText, .rawText = payload}),
       .dpi = dpi,
       .xDimensionMm = x});
}

const double kDpis[] = {203, 300, 600};
const double kXs[] = {0.25, 0.5};

void checkMatrixSymbol(Symbology symbology, const std::string& payload, double dpi, double x) {
  const AppSettings settings = singleCode(symbology, payload, dpi, x);
  SCOPED_TRACE(std::string(label(symbology)) + ", " + std::to_string(payload.size()) + " bytes, " +
               std::to_string(dpi) + " DPI, " + std::to_string(x) + " mm");
  const SizeReport report =
      workspaceReport(settings, singleSizeFor(settings), std::nullopt, std::nullopt);
  ASSERT_TRUE(report.size);
  const QImage image = exportedImage(settings);
  const int m = moduleDots(settings), q = quietZoneModules(symbology) * m;

  const Box box = firstInkBlock(image, m);
  EXPECT_EQ(box.left, q);
  EXPECT_EQ(box.top, q);
  EXPECT_EQ(box.width(), box.height());
  EXPECT_EQ(box.width() + 2 * q, report.size->widthPx);
  EXPECT_EQ(box.height() + 2 * q, report.size->heightPx);
  EXPECT_EQ(image.width(), report.size->widthPx);
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int xx = box.left; xx <= box.right; ++xx)
      ASSERT_TRUE(pure(image.pixel(xx, y))) << xx << "," << y;
  }
  // The symbol as stated, quiet zones included: zxing-cpp 1.4 looks for a Data Matrix only
  // along the image's centre lines, which miss a symbol in the corner of a tall export.
  const QImage stated = image.copy(0, 0, report.size->widthPx, report.size->heightPx);
  const test::Scan scan = test::scan(stated, formatOf(symbology));
  EXPECT_TRUE(scan.valid);
  EXPECT_EQ(scan.bytes, payload);
}

TEST(PrintTruth, MatrixSymbolsAreTheStatedSizeAndScan) {
  for (Symbology symbology : {Symbology::qrCode, Symbology::dataMatrix}) {
    for (int bytes : {5, 60, 300}) {
      for (double dpi : kDpis) {
        for (double x : kXs)
          checkMatrixSymbol(symbology, freeText(bytes), dpi, x);
      }
    }
  }
}

struct LinearCase {
  Symbology symbology;
  std::string payload;
};

TEST(PrintTruth, LinearSymbolsAreTheStatedSizeWithBarsOnWholeDotsAndScan) {
  const LinearCase cases[] = {
      {Symbology::gs1_128, "(01)80614141123458(21)6789"},
      {Symbology::code128, "Kelm-128 ok"},
      {Symbology::code39, "KELM-0042"},
      {Symbology::ean13, "4006381333931"},
      {Symbology::upcA, "036000291452"},
  };
  for (const LinearCase& c : cases) {
    for (double dpi : kDpis) {
      for (double x : kXs) {
        const AppSettings settings = singleCode(c.symbology, c.payload, dpi, x);
        SCOPED_TRACE(std::string(label(c.symbology)) + ", " + std::to_string(dpi) + " DPI, " +
                     std::to_string(x) + " mm");
        const auto size = singleSizeFor(settings);
        ASSERT_TRUE(size && !size->refusal);
        const QImage image = exportedImage(settings);
        const int m = moduleDots(settings), q = quietZoneModules(c.symbology) * m;

        // The bars: the first row with ink is their top; one row down crosses every bar.
        const Box top = firstInkBlock(image, 0);
        const int row = top.top + 1;
        int left = -1, right = -1;
        for (int xx = 0; xx < image.width(); ++xx) {
          ASSERT_TRUE(pure(image.pixel(xx, row))) << "grey edge at " << xx;
          if (dark(image, xx, row)) {
            if (left < 0) left = xx;
            right = xx;
          }
        }
        EXPECT_EQ(top.top, q);
        // Every bar starts and ends on a module boundary of whole dots.
        EXPECT_EQ((right + 1 - left) % m, 0);
        const int modules = (right + 1 - left) / m;
        EXPECT_EQ(size->versionLabel, std::string(label(c.symbology)) + " · " +
                                          std::to_string(modules) + " modules wide");
        // The stated width: quiet zones, bars and, for retail symbols, the outer digits beside
        // them, with no ink in the quiet zones.
        EXPECT_EQ(image.width(), size->physical.widthPx);
        const int leftMargin = left - q, rightMargin = image.width() - q - (right + 1);
        if (c.symbology == Symbology::ean13 || c.symbology == Symbology::upcA) {
          EXPECT_EQ(modules, 95);
          EXPECT_GT(leftMargin, 0);
          EXPECT_EQ(rightMargin, c.symbology == Symbology::upcA ? leftMargin : 0);
        } else {
          EXPECT_EQ(leftMargin, 0);
          EXPECT_EQ(rightMargin, 0);
        }
        const Box symbol = firstInkBlock(image, static_cast<int>(0.05 * size->physical.heightPx));
        EXPECT_GE(symbol.left, q);
        EXPECT_LE(symbol.right, image.width() - q - 1);
        // The stated height is the bars': the shortest bar, guards of retail symbols being taller.
        int shortest = image.height();
        for (int xx = left; xx <= right; ++xx) {
          if (!dark(image, xx, row)) continue;
          int y = top.top;
          while (y < image.height() && dark(image, xx, y))
            ++y;
          shortest = std::min(shortest, y - top.top);
        }
        EXPECT_EQ(shortest, size->physical.heightPx);

        const test::Scan scan = test::scan(image, formatOf(c.symbology));
        ASSERT_TRUE(scan.valid);
        EXPECT_EQ(scan.bytes, scannedPayload(c.symbology, c.payload));
      }
    }
  }
}

TEST(PrintTruth, CombinedLabelsAreTheStatedSizeAndBothCodesScan) {
  const AppSettings combo = AppSettings{}.copyWith({.mode = AppMode::combo});
  for (LabelArrangement arrangement : EnumValues<LabelArrangement>::all) {
    for (Symbology twoD : {Symbology::qrCode, Symbology::dataMatrix}) {
      for (double dpi : kDpis) {
        for (double x : kXs) {
          const AppSettings settings = combo.copyWith(
              {.twoDSymbology = twoD, .dpi = dpi, .xDimensionMm = x, .arrangement = arrangement});
          SCOPED_TRACE(std::string(label(arrangement)) + ", " + std::string(label(twoD)) + ", " +
                       std::to_string(dpi) + " DPI, " + std::to_string(x) + " mm");
          const auto label = combinedLabelFor(settings);
          ASSERT_TRUE(label);
          const SizeReport report = combinedLabelReport(label);
          ASSERT_TRUE(report.size);
          const QImage image = exportedImage(settings);
          EXPECT_EQ(image.width(), report.size->widthPx);
          EXPECT_EQ(image.height(), report.size->heightPx);

          // The ink starts one quiet zone inside the padding: at the 1D bars on the left (stacked)
          // or the 2D symbol (side by side), and ends one 1D quiet zone inside it on the right.
          const int m = moduleDots(settings);
          const int pad = static_cast<int>(std::lround(2.0 / 25.4 * dpi));
          const int q1 = 10 * m, q2 = quietZoneModules(twoD) * m;
          Box ink{image.width(), image.height(), -1, -1};
          for (int y = 0; y < image.height(); ++y) {
            for (int xx = 0; xx < image.width(); ++xx) {
              if (!dark(image, xx, y)) continue;
              ink.left = std::min(ink.left, xx);
              ink.right = std::max(ink.right, xx);
              ink.top = std::min(ink.top, y);
              ink.bottom = std::max(ink.bottom, y);
            }
          }
          const bool stacked = arrangement == LabelArrangement::stacked;
          EXPECT_EQ(ink.left, pad + (stacked ? q1 : q2));
          EXPECT_EQ(ink.right, image.width() - pad - q1 - 1);
          EXPECT_EQ(ink.top, pad + (stacked ? q2 : q1));
          EXPECT_LE(ink.bottom, image.height() - pad - q1 - 1);

          const test::Scan linear = test::scan(image, ZXing::BarcodeFormat::Code128);
          ASSERT_TRUE(linear.valid);
          EXPECT_EQ(linear.bytes, scannedPayload(Symbology::gs1_128, label->oneD.data));
          // The 2D symbol framed with its quiet zone and the padding, as a scanner aims at it
          // (zxing-cpp 1.4 finds a Data Matrix only across the image's centre lines).
          const int twoDSide = static_cast<int>(label->twoDSize.drawn.widthPx);
          const QImage framed = stacked ? image.copy(0, 0, image.width(), pad + twoDSide)
                                        : image.copy(0, 0, pad + twoDSide, image.height());
          const test::Scan matrix = test::scan(framed, formatOf(twoD));
          ASSERT_TRUE(matrix.valid);
          EXPECT_EQ(matrix.bytes, label->twoD.data);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelm
