// Print truth over the export matrix: in the exported PNG, the symbol found from its dark modules
// plus its quiet zones is exactly the size the readout states, every edge lies on a whole dot,
// every bar pixel is pure black, and the symbol reads back with zxing-cpp to its payload. The SVG
// drawn by rsvg-convert has the readout's size and module pitch, its caption clear of the symbol;
// the sheet PDF has the pages and rows a page the readout states.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "support/single_code.h"
#include "support/pdf_pages.h"
#include "render/ruler_layout.h"
#include "support/scan.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "support/pdf_tools.h"
#include "support/random_text.h"
#include "support/temp_dir.h"
#include "exports/export_actions.h"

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
  const int band = rulerBandDots(settings.dpi);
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

using testing::singleCode;

// A single code's label width in dots as the readout states it, and where the symbol stands.
std::int64_t statedLabelWidth(const SizeReport& report) {
  return report.captionedLabel ? report.captionedLabel->widthPx : report.size->widthPx;
}
std::int64_t statedSymbolLeft(const SizeReport& report) {
  return report.captionedLabel ? report.captionedLabel->symbolLeftPx : 0;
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

  // The symbol stands where the readout's label puts it: centred across a label its caption
  // widens, or the label's own width.
  const std::int64_t symbolLeft = statedSymbolLeft(report);
  const Box box = firstInkBlock(image, m);
  EXPECT_EQ(box.left, symbolLeft + q);
  EXPECT_EQ(box.top, q);
  EXPECT_EQ(box.width(), box.height());
  EXPECT_EQ(box.width() + 2 * q, report.size->widthPx);
  EXPECT_EQ(box.height() + 2 * q, report.size->heightPx);
  EXPECT_EQ(image.width(), statedLabelWidth(report));
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int xx = box.left; xx <= box.right; ++xx)
      ASSERT_TRUE(pure(image.pixel(xx, y))) << xx << "," << y;
  }
  // The symbol as stated, quiet zones included: zxing-cpp 1.4 looks for a Data Matrix only
  // along the image's centre lines, which miss a symbol in the corner of a tall export.
  const QImage stated = image.copy(static_cast<int>(symbolLeft), 0,
                                   static_cast<int>(report.size->widthPx),
                                   static_cast<int>(report.size->heightPx));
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

const LinearCase kLinearCases[] = {
    {Symbology::gs1_128, "(01)80614141123458(21)6789"},
    {Symbology::code128, "Kelm-128 ok"},
    {Symbology::code39, "KELM-0042"},
    {Symbology::ean13, "4006381333931"},
    {Symbology::upcA, "036000291452"},
};

TEST(PrintTruth, LinearSymbolsAreTheStatedSizeWithBarsOnWholeDotsAndScan) {
  for (const LinearCase& c : kLinearCases) {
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

// Every pixel of every bar, from its top down to the first white pixel, is pure black: a bar
// whose height ended inside a dot would leave a grey last row. `row` crosses every bar of
// columns `left` to `right`; the shortest bar is the stated height.
void expectBarsPureBlack(const QImage& image, int left, int right, int row, std::int64_t height) {
  const QRgb white = 0xFFFFFFFF, black = 0xFF000000;
  int shortest = image.height(), bars = 0;
  for (int x = left; x <= right; ++x) {
    if (image.pixel(x, row) == white) continue;
    ++bars;
    int top = row;
    while (top > 0 && image.pixel(x, top - 1) != white)
      --top;
    int y = top;
    for (; y < image.height() && image.pixel(x, y) != white; ++y)
      ASSERT_EQ(image.pixel(x, y), black) << "grey bar pixel at " << x << "," << y;
    shortest = std::min(shortest, y - top);
  }
  EXPECT_GT(bars, 0);
  EXPECT_EQ(shortest, height);
}

// The row between `top` and `bottom` that crosses the most dark runs within `left` to `right`:
// one through the bars of a 1D symbol.
int barRow(const QImage& image, int left, int right, int top, int bottom) {
  int best = top, most = -1;
  for (int y = top; y < bottom; ++y) {
    int runs = 0;
    for (int x = left; x <= right; ++x)
      runs += dark(image, x, y) && (x == left || !dark(image, x - 1, y));
    if (runs > most) {
      most = runs;
      best = y;
    }
  }
  return best;
}

const double kBarDpis[] = {203.2, 300, 600, 1200};

TEST(PrintTruth, BarPixelsArePureBlackAtEveryResolution) {
  for (const LinearCase& c : kLinearCases) {
    for (double dpi : kBarDpis) {
      SCOPED_TRACE(std::string(label(c.symbology)) + ", " + std::to_string(dpi) + " DPI");
      const AppSettings settings = singleCode(c.symbology, c.payload, dpi, 0.33);
      const auto size = singleSizeFor(settings);
      ASSERT_TRUE(size && size->hasSize());
      const QImage image = exportedImage(settings);
      const int row = firstInkBlock(image, 0).top + 1;
      expectBarsPureBlack(image, 0, image.width() - 1, row, size->physical.heightPx);
    }
  }
  // The combined label's GS1-128, below the 2D symbol or beside it.
  for (LabelArrangement arrangement : EnumValues<LabelArrangement>::all) {
    for (double dpi : kBarDpis) {
      SCOPED_TRACE(std::string(label(arrangement)) + ", " + std::to_string(dpi) + " DPI");
      const AppSettings settings =
          AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = dpi, .arrangement = arrangement});
      const auto combined = combinedLabelFor(settings);
      ASSERT_TRUE(combined && combined->hasSize());
      const QImage image = exportedImage(settings);
      const int beyond2D =
          static_cast<int>(std::lround(2.0 / 25.4 * dpi) + combined->twoDSize.drawn.widthPx);
      const bool stacked = arrangement == LabelArrangement::stacked;
      const int left = stacked ? 0 : beyond2D, top = stacked ? beyond2D : 0;
      const int row = barRow(image, left, image.width() - 1, top, image.height());
      expectBarsPureBlack(image, left, image.width() - 1, row,
                          combined->oneDSize.physical.heightPx);
    }
  }
}

// The "SVG" command's document, its size as written and as rsvg-convert draws it at `dpi`.
struct RenderedSvg {
  double widthMm = 0;
  double heightMm = 0;
  QImage image;
};

RenderedSvg renderedSvg(const AppSettings& settings, int dpi, const testing::TempDir& dir) {
  const auto file = ExportActions::exportSvg(settings, singleSizeFor(settings));
  if (!file) throw std::runtime_error("no SVG");
  const std::string svg(file->text());
  std::smatch size;
  if (!std::regex_search(
          svg, size, std::regex(R"re(^<svg [^>]*width="([0-9.]+)mm" height="([0-9.]+)mm")re"))) {
    throw std::runtime_error("no size in millimetres: " + svg.substr(0, 200));
  }
  testing::writeText(dir / "code.svg", svg);
  const std::string d = std::to_string(dpi);
  testing::shell("rsvg-convert --dpi-x " + d + " --dpi-y " + d + " -o " +
                 testing::quoted(dir / "code.png") + " " + testing::quoted(dir / "code.svg"));
  // rsvg-convert rounds the canvas up to whole pixels; the document is the part its size gives.
  const double widthMm = std::stod(size[1]), heightMm = std::stod(size[2]);
  const auto px = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
  const QImage drawn(QString::fromStdString((dir / "code.png").string()));
  return {widthMm, heightMm,
          drawn.copy(0, 0, px(widthMm), px(heightMm)).convertToFormat(QImage::Format_ARGB32)};
}

// The modules across a symbol as the readout names them: "Version 4 · 33×33 modules",
// "Size 32×32", "GS1-128 · 167 modules wide".
int statedModules(const std::string& description) {
  std::smatch match;
  if (std::regex_search(description, match, std::regex(R"((\d+)×\d+)")) ||
      std::regex_search(description, match, std::regex(R"((\d+) modules wide)"))) {
    return std::stoi(match[1]);
  }
  return -1;
}

TEST(PrintTruth, SvgIsTheStatedSizeAtTheModulePitchWithItsCaptionBelow) {
  constexpr int kDrawnDpi = 600;
  const LinearCase cases[] = {
      {Symbology::qrCode, "KELM-2D"},
      {Symbology::qrCode, "https://id.gs1.org/01/80614141123458/21/6789"},
      {Symbology::dataMatrix, "KELM-2D"},
      {Symbology::dataMatrix, "https://id.gs1.org/01/80614141123458/21/6789"},
      {Symbology::gs1_128, "(01)80614141123458(21)6789"},
      {Symbology::code128, "Kelm-128 ok"},
      {Symbology::code39, "KELM-0042"},
      {Symbology::ean13, "4006381333931"},
      {Symbology::upcA, "036000291452"},
  };
  testing::TempDir dir;
  for (const LinearCase& c : cases) {
    for (double dpi : {300.0, 600.0}) {
      for (double x : kXs) {
        const AppSettings settings = singleCode(c.symbology, c.payload, dpi, x);
        SCOPED_TRACE(std::string(label(c.symbology)) + ", " + c.payload + ", " +
                     std::to_string(dpi) + " DPI, " + std::to_string(x) + " mm");
        const auto size = singleSizeFor(settings);
        const SizeReport report = workspaceReport(settings, size, std::nullopt, std::nullopt);
        ASSERT_TRUE(report.size);
        const RenderedSvg svg = renderedSvg(settings, kDrawnDpi, dir);
        ASSERT_FALSE(svg.image.isNull());
        // The document paints its own white ground: no pixel of it is transparent.
        for (int y = 0; y < svg.image.height(); ++y) {
          for (int xx = 0; xx < svg.image.width(); ++xx)
            ASSERT_EQ(qAlpha(svg.image.pixel(xx, y)), 255) << xx << "," << y;
        }

        // The document is as wide as the readout states, and the symbol's box (for 1D codes
        // with their human-readable line) is followed by a caption band.
        EXPECT_NEAR(svg.widthMm, static_cast<double>(statedLabelWidth(report)) / dpi * 25.4,
                    0.0001);
        const double boxHeightDots = static_cast<double>(size->drawn.heightPx) * kDrawnDpi / dpi;
        EXPECT_GT(svg.heightMm, size->drawn.heightMm);

        // One module is the X-dimension's whole dots at 600 DPI, the quiet zone inside.
        const int pitch = moduleDots(settings) * kDrawnDpi / static_cast<int>(dpi);
        EXPECT_EQ(pitch, std::lround(x / 25.4 * kDrawnDpi));
        const int q = quietZoneModules(c.symbology) * pitch;
        const Box box = firstInkBlock(svg.image, pitch);
        EXPECT_EQ(box.top, q);
        const int symbolLeft = static_cast<int>(statedSymbolLeft(report)) * kDrawnDpi /
                               static_cast<int>(dpi);
        if (is2D(c.symbology)) {
          EXPECT_EQ(box.left, symbolLeft + q);
        }
        const int row = box.top + 1;
        int left = -1, right = -1;
        for (int xx = 0; xx < svg.image.width(); ++xx) {
          if (!dark(svg.image, xx, row)) continue;
          if (left < 0) left = xx;
          right = xx;
        }
        // Across a 2D symbol its ink block (a row may end on a light module), across a 1D one
        // the bars.
        const int across = is2D(c.symbology) ? box.width() : right + 1 - left;
        EXPECT_EQ(across, statedModules(report.description) * pitch);
        for (int xx = left; xx <= right; ++xx)
          ASSERT_TRUE(pure(svg.image.pixel(xx, row))) << "grey module edge at " << xx;

        // Nothing in the symbol box's bottom quiet zone; the caption below it.
        const int boxBottom = static_cast<int>(std::lround(boxHeightDots));
        int firstCaptionRow = -1;
        for (int y = boxBottom - q; y < svg.image.height() && firstCaptionRow < 0; ++y) {
          for (int xx = 0; xx < svg.image.width(); ++xx) {
            if (dark(svg.image, xx, y)) {
              firstCaptionRow = y;
              break;
            }
          }
        }
        EXPECT_GE(firstCaptionRow, boxBottom);

        // Read as drawn, with no border added (zxing-cpp 1.4 finds a Data Matrix only across the
        // image's centre lines, so a 2D symbol is aimed at without the caption below it).
        const int side = svg.image.width() - 2 * symbolLeft;
        const QImage aimed =
            is2D(c.symbology) ? svg.image.copy(symbolLeft, 0, side, side) : svg.image;
        const test::Scan scan = test::scan(aimed, formatOf(c.symbology));
        ASSERT_TRUE(scan.valid);
        EXPECT_EQ(scan.bytes, scannedPayload(c.symbology, c.payload));
      }
    }
  }
}

// The grid the readout states: "Grid 7 × 8 = 56/page · 2 page(s)".
struct StatedGrid {
  int columns = 0, rows = 0, perPage = 0, pages = 0;
};

StatedGrid statedGrid(const std::string& description) {
  std::smatch m;
  if (!std::regex_search(description, m,
                         std::regex(R"(Grid (\d+) × (\d+) = (\d+)/page · (\d+) page)"))) {
    return {};
  }
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// The rows of cells drawn on `page`: the symbols down its first column of cells that read back
// as `format`. The first column is the first run of ink columns of the content box (cells stand
// 4 mm apart); in it, runs of ink rows at least 1 mm apart are the symbols and the captions.
int rowsOfSymbols(const QImage& page, int dpi, ZXing::BarcodeFormat format) {
  const auto px = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
  const int top = px(8), bottom = page.height() - px(24), left = px(8);
  const int right = page.width() - px(24);
  const auto inkInColumn = [&](int x) {
    for (int y = top; y < bottom; ++y)
      if (dark(page, x, y)) return true;
    return false;
  };
  int columnLeft = left;
  while (columnLeft < right && !inkInColumn(columnLeft))
    ++columnLeft;
  int columnRight = columnLeft, white = 0;
  for (int x = columnLeft; x < right && white < px(3); ++x) {
    if (inkInColumn(x)) {
      columnRight = x;
      white = 0;
    } else {
      ++white;
    }
  }
  int symbols = 0;
  for (int y = top; y < bottom;) {
    const auto inkInRow = [&](int row) {
      for (int x = columnLeft; x <= columnRight; ++x)
        if (dark(page, x, row)) return true;
      return false;
    };
    if (!inkInRow(y)) {
      ++y;
      continue;
    }
    int end = y, gap = 0;
    for (int row = y; row < bottom && gap < px(1); ++row) {
      if (inkInRow(row)) {
        end = row;
        gap = 0;
      } else {
        ++gap;
      }
    }
    const double mm = 25.4 / dpi;
    const QImage run = test::cropMm(page, columnLeft * mm, y * mm,
                                    (columnRight + 1 - columnLeft) * mm, (end + 1 - y) * mm, dpi);
    if (test::scan(run, format).valid) ++symbols;
    y = end + 1;
  }
  return symbols;
}

TEST(PrintTruth, SheetReadoutStatesThePdfsPagesAndRows) {
  struct Case {
    AppMode mode;
    Symbology symbology;
    std::int64_t start, count, columns;
    PageFormat page;
    double x;
  };
  const Case cases[] = {
      {AppMode::twoDSerial, Symbology::qrCode, 1, 70, 0, PageFormat::a4, 0.5},
      {AppMode::twoDSerial, Symbology::dataMatrix, 990, 150, 0, PageFormat::a4, 0.5},
      {AppMode::twoDSerial, Symbology::qrCode, 1, 200, 5, PageFormat::a4, 0.33},
      {AppMode::oneDSerial, Symbology::gs1_128, 1, 120, 0, PageFormat::a4, 0.5},
      {AppMode::oneDSerial, Symbology::code39, 1, 30, 2, PageFormat::letter, 0.25},
      {AppMode::comboSerial, Symbology::qrCode, 1, 50, 0, PageFormat::letter, 0.5},
      {AppMode::comboSerial, Symbology::dataMatrix, 1, 30, 0, PageFormat::a4, 0.33},
  };
  constexpr int kDpi = 300;
  testing::TempDir dir;
  for (const Case& c : cases) {
    const AppSettings base;
    const bool code39 = c.symbology == Symbology::code39;
    const AppSettings settings = base.copyWith({
        .mode = c.mode,
        .oneDSymbology = is2D(c.symbology) ? base.oneDSymbology : c.symbology,
        .twoDSymbology = is2D(c.symbology) ? c.symbology : base.twoDSymbology,
        .data = code39 ? base.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "KELM-"})
                       : base.data.copyWith({.sgtinFormat = SgtinFormat::elementString}),
        .xDimensionMm = c.x,
        .batchStart = c.start,
        .batchCount = c.count,
        .batchColumns = c.columns,
        .pageFormat = c.page,
    });
    SCOPED_TRACE(std::string(label(c.mode)) + ", " + std::string(label(c.symbology)) + ", " +
                 std::to_string(c.count) + " codes, " + std::to_string(c.columns) + " columns, " +
                 std::string(label(c.page)) + ", " + std::to_string(c.x) + " mm");
    const SizeReport report =
        workspaceReport(settings, std::nullopt, std::nullopt, buildBatchFor(settings));
    const StatedGrid grid = statedGrid(report.description);
    ASSERT_GT(grid.perPage, 0) << report.description;

    const auto pdf = ExportActions::exportBatchPdf(settings);
    ASSERT_TRUE(pdf);
    testing::writeText(dir / "sheet.pdf", pdf->text());
    EXPECT_EQ(testing::pdfPageCount(dir / "sheet.pdf"), grid.pages);
    const int firstPageRows =
        std::min<int>(grid.rows, static_cast<int>((c.count + grid.columns - 1) / grid.columns));
    const ZXing::BarcodeFormat first =
        c.mode == AppMode::oneDSerial ? formatOf(c.symbology) : formatOf(settings.twoDSymbology);
    EXPECT_EQ(rowsOfSymbols(test::rasterisedPage(dir / "sheet.pdf", 1, kDpi), kDpi, first),
              firstPageRows);
  }
}

}  // namespace
}  // namespace kelm
