// Sizes, pixels, captions and logos of rendered symbols; one pixel is one printer dot.
#include "render/raster/raster_renderer.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cmath>
#include <limits>
#include <tuple>

#include "render/render_error.h"
#include "render/raster/text_block.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/encoder_error.h"
#include "symbols/qr_structure.h"

namespace kelm {
namespace {

// Opaque black and white as `pixel()` returns them, so an exact comparison also checks that alpha
// is 255.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The X-dimension in mm that snaps to exactly `dots` at `dpi`.
double mmForDots(int dots, double dpi = 300) {
  // Worked example: 4 dots at 300 dpi is 4 / 300 × 25.4 = 0.33867 mm. The renderer rounds that
  // back to exactly 4 dots.
  return dots / dpi * 25.4;
}

// Sums 255 − grey over the rectangle, so white adds 0 and each black dot adds 255. `QRect`'s right
// and bottom are inclusive, which is why both loops use `<=`.
int inkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      ink += 255 - qGray(image.pixel(x, y));
  }
  return ink;
}

// Compares the m × m block of module (row, column), offset by a quiet zone of q dots. Columns map
// to x and rows to y: with q = 24 and m = 6, module (2, 3) covers x 42–47 and y 36–41.
bool sameModulePixels(const QImage& a, const QImage& b, int q, int m, int row, int column) {
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      const QPoint p(q + column * m + x, q + row * m + y);
      if (a.pixel(p) != b.pixel(p)) return false;
    }
  }
  return true;
}

// The same block as `sameModulePixels`, but every dot must equal `colour` exactly, so a blended or
// antialiased dot fails it.
bool modulePixelsAre(const QImage& image, int q, int m, int row, int column, QRgb colour) {
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      if (image.pixel(q + column * m + x, q + row * m + y) != colour) return false;
    }
  }
  return true;
}

TEST(RasterRenderer, EveryQrModuleIsAnExactBlockInsideAWhiteQuietZone) {
  EncodeConfig config{.symbology = Symbology::qrCode, .data = "Kelm", .xDimensionMm = mmForDots(4)};
  const QImage image = RasterRenderer::render(config);
  // The quiet zone is 16 dots, that is 4 modules of 4 dots on each side.
  ASSERT_EQ(image.size(), QSize(116, 116));  // 4 × 21 + 2 × 16
  EXPECT_TRUE(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGBA8888);

  // The reference matrix uses level medium, version 1; the pixel loop below can only pass if the
  // render drew this same matrix.
  const ModuleMatrix modules = BarcodeFactory::qr(QrEcLevel::medium, 1).encode("Kelm").modules;
  for (int y = 0; y < 116; ++y) {
    for (int x = 0; x < 116; ++x) {
      // Outside the symbol these can be negative or past 20. `inSymbol` is tested first, so `&&`
      // keeps `modules.at` from being called with them. Example: x = 16 gives column 0, x = 99
      // gives column 20.
      const int row = (y - 16) / 4, column = (x - 16) / 4;
      const bool inSymbol = x >= 16 && x < 100 && y >= 16 && y < 100;
      const QRgb expected = inSymbol && modules.at(row, column) ? kBlack : kWhite;
      ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// One size expectation: a label printed on failure, the config to render, and the exact image size
// in dots.
struct SizeCase {
  const char* name;
  EncodeConfig config;
  QSize size;
};

TEST(RasterRenderer, ImageSizesFollowModulesXDimensionAndDpi) {
  // The Code 128 module count depends on the data, so the expected width is built from the factory
  // rather than written out.
  const int code128Modules = BarcodeFactory::build(Symbology::code128).moduleCount("Kelm-128");
  // Sizes are modules × dots per module plus quiet zones. Data Matrix 10 + 2 × 1 modules × 5 = 60.
  // QR at 1 dot is 21 + 8 = 29. Default QR version 4 is (33 + 8) × 6 = 246. QR version 6 is 41 + 8
  // = 49 modules of 6 dots.
  const SizeCase cases[] = {
      {"QR version 1 at 4 dots",
       {.symbology = Symbology::qrCode, .data = "Kelm", .xDimensionMm = mmForDots(4)},
       {116, 116}},
      {"Data Matrix 10x10 at 5 dots",
       {.symbology = Symbology::dataMatrix, .data = "A", .xDimensionMm = mmForDots(5)},
       {60, 60}},
      {"an X-dimension below half a dot still gives 1 dot",
       {.symbology = Symbology::qrCode, .data = "Kelm", .xDimensionMm = 0.01},
       {29, 29}},
      {"Code 128 with bars 15 mm high",
       {.symbology = Symbology::code128, .data = "Kelm-128"},
       {6 * code128Modules + 120, 336}},
      // The outer digits stand in whole-dot margins beside the 570 dots of bars: ceil(F) = 32.
      {"EAN-13", {.symbology = Symbology::ean13, .data = "4006381333931"}, {734, 348}},
      {"UPC-A", {.symbology = Symbology::upcA, .data = "036000291452"}, {742, 324}},
      {"QR digits keep the sized version 6 though numeric mode would fit version 3",
       {.data = std::string(100, '7')},
       {6 * 49, 6 * 49}},
      {"default QR: version 4 at 6 dots",
       {.data = "https://id.gs1.org/01/80614141123458/21/6789"},
       {246, 246}},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(RasterRenderer::render(c.config).size(), c.size) << c.name;
  }
}

TEST(RasterRenderer, Code128BarsLieOnWholeDots) {
  EncodeConfig config{.symbology = Symbology::code128, .data = "Kelm-128"};
  const QImage image = RasterRenderer::render(config);
  const ModuleMatrix modules = BarcodeFactory::build(Symbology::code128).encode("Kelm-128").modules;
  // The default X-dimension gives 6 dots a module here. The 60-dot quiet zone is 10 modules.
  const int m = 6, q = 60;
  // Three rows inside the bar height of 177.165 dots, the last one at dot 176.
  for (int y : {q, q + 100, q + 176}) {
    for (int x = 0; x < image.width(); ++x) {
      const int column = (x - q) / m;
      // `x >= q` guards negative columns. `column < modules.columns` makes the trailing quiet zone
      // white.
      const bool bar = x >= q && column < modules.columns && modules.at(0, column);
      ASSERT_EQ(image.pixel(x, y), bar ? kBlack : kWhite) << x << "," << y;
    }
  }
  // Bars end at 177.165 dots; below them the space before the text band is white.
  for (int x = 0; x < image.width(); ++x)
    EXPECT_EQ(image.pixel(x, q + 179), kWhite);
}

TEST(RasterRenderer, Ean13GuardsReachIntoTheTextBand) {
  EncodeConfig config{.symbology = Symbology::ean13, .data = "4006381333931"};
  const QImage image = RasterRenderer::render(config);
  // Quiet zone of 11 modules of 6 dots, then the 32-dot digit margin before the start guard.
  const int q = 66, margin = 32, w = 6;
  // Middle of module 0 (start guard) and of module 6 (a bar of the second digit, "0" coded
  // 0001101 in modules 3 to 9).
  const int guardX = q + margin + w / 2;
  const int dataX = q + margin + 6 * w + w / 2;
  // Normal bars end 177 dots below the top quiet zone. Guard bars run on 23 dots more, down to q +
  // 200.
  const int barsEnd = q + 177, guardsEnd = q + 200;
  EXPECT_EQ(qGray(image.pixel(guardX, barsEnd - 5)), 0);
  EXPECT_EQ(qGray(image.pixel(dataX, barsEnd - 5)), 0);
  EXPECT_EQ(qGray(image.pixel(guardX, barsEnd + 10)), 0);
  // Ten dots below the normal bars a data column is already in the text band and white, while the
  // guard is still black.
  EXPECT_EQ(image.pixel(dataX, barsEnd + 10), kWhite);
  EXPECT_EQ(image.pixel(guardX, guardsEnd + 1), kWhite);
  // The leading digit stands left of the start guard, outside the bars.
  EXPECT_GT(inkIn(image, QRect(q, guardsEnd - 25, margin - w, 25)), 0);
}

TEST(RasterRenderer, RetailBarEdgesLieOnWholeDots) {
  for (const auto& [symbology, data, leftMargin] :
       {std::tuple{Symbology::ean13, "4006381333931", 32},
        std::tuple{Symbology::upcA, "036000291452", 32}}) {
    const EncodeConfig config{.symbology = symbology, .data = data};
    const QImage image = RasterRenderer::render(config);
    const ModuleMatrix modules = BarcodeFactory::build(symbology).encode(data).modules;
    // `left` skips the quiet zone and the 32-dot margin holding the outer digit. Bars then cover
    // 95 modules of 6 dots.
    const int m = 6, q = m * quietZoneModules(symbology), left = q + leftMargin;
    const int y = q + 100;  // through every bar, above the digits
    for (int x = 0; x < image.width(); ++x) {
      const int column = (x - left) / m;
      const bool bar = x >= left && column < 95 && modules.at(0, column);
      ASSERT_EQ(image.pixel(x, y), bar ? kBlack : kWhite) << label(symbology) << " " << x;
    }
  }
}

TEST(RasterRenderer, RendersAreOpaqueAndPureWhereEdgesAreWhole) {
  EncodeConfig config{.symbology = Symbology::dataMatrix, .data = "Kelm", .logoSideMm = 3};
  QImage logo(8, 8, QImage::Format_ARGB32);
  // Alpha 60 on the logo, so any unflattened blend would leave a pixel with alpha below 255.
  logo.fill(QColor(0, 0, 255, 60));
  const QImage image = RasterRenderer::render(config, LabelCaption{"LOT ", "42"}, logo);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
  }
}

TEST(RasterRenderer, CaptionsAreDejaVuSansMonoWhateverMonospaceMeans) {
  // Checked through `QFontInfo`, so this is the family actually resolved, not just the one
  // requested, for both regular and bold weights.
  EXPECT_EQ(QFontInfo(monospaceFont()).family(), "DejaVu Sans Mono");
  QFont bold = monospaceFont();
  bold.setWeight(QFont::Bold);
  EXPECT_EQ(QFontInfo(bold).family(), "DejaVu Sans Mono");
}

// Caption band at 300 dpi: gap 30, bottom margin 18, lines 1.3 × 25.98 = 33.78 dots high.
constexpr int kCaptionGap = 30;
constexpr int kCaptionBottom = 18;
// One line: ceil(33.78) = 34, so the band is 30 + 34 + 18 = 82. Two lines: 68, band 116. Three
// lines: 102, band 150.
int bandHeight(int lines) {
  return kCaptionGap + static_cast<int>(std::ceil(lines * 1.3 * 2.2 / 25.4 * 300)) + kCaptionBottom;
}

// Symbology is left at its default, which the size test shows renders as QR version 4 at 6 dots,
// 246 × 246.
const EncodeConfig kDefaultQr{.data = "https://id.gs1.org/01/80614141123458/21/6789"};

TEST(RasterRenderer, ACaptionWithOnlyABoldTailIsDrawnBold) {
  const QImage plain = RasterRenderer::render(kDefaultQr);
  const QImage boldOnly = RasterRenderer::render(kDefaultQr, LabelCaption{"", "00042"});
  const QImage regular = RasterRenderer::render(kDefaultQr, LabelCaption{"00042", ""});
  ASSERT_EQ(boldOnly.height(), plain.height() + bandHeight(1));
  ASSERT_EQ(regular.size(), boldOnly.size());
  const QRect band(0, plain.height(), plain.width(), bandHeight(1));
  // The same five characters drawn bold must carry more than 6/5 of the regular ink. Integer
  // arithmetic keeps the bound exact.
  EXPECT_GT(inkIn(boldOnly, band), inkIn(regular, band) * 6 / 5);
  // The symbol above the band is untouched.
  EXPECT_EQ(boldOnly.copy(0, 0, plain.width(), plain.height()), plain);
}

TEST(RasterRenderer, AnEmptyCaptionLeavesTheImageUnchanged) {
  // An empty caption adds no band at all, so even the image height matches.
  EXPECT_EQ(RasterRenderer::render(kDefaultQr, LabelCaption{"", ""}),
            RasterRenderer::render(kDefaultQr));
}

TEST(RasterRenderer, ALongCaptionWrapsWithinTheSideMarginsAndGrowsTheBand) {
  // 246 dots wide less two 17.7-dot margins hold 13 monospaced characters of 15.6 dots.
  const QImage plain = RasterRenderer::render(kDefaultQr);
  // 10, 21 and 32 characters. At 13 characters a line they wrap at the spaces into 1, 2 and 3
  // lines.
  const char* captions[] = {"AAAAAAAAAA", "AAAAAAAAAA BBBBBBBBBB",
                            "AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC"};
  for (int lines = 1; lines <= 3; ++lines) {
    const QImage image = RasterRenderer::render(kDefaultQr, LabelCaption{captions[lines - 1], ""});
    ASSERT_EQ(image.height(), plain.height() + bandHeight(lines)) << lines << " lines";
    // 17.7 is floored so the checked strip lies wholly inside the margin, with no partly inked
    // edge dot.
    const int margin = 17;  // 1.5 mm is 17.7 dots
    EXPECT_EQ(inkIn(image, QRect(0, plain.height(), margin, bandHeight(lines))), 0);
    EXPECT_EQ(
        inkIn(image, QRect(image.width() - margin, plain.height(), margin, bandHeight(lines))), 0);
  }
}

TEST(RasterRenderer, TheDeadSpaceSparesEveryQrFunctionModule) {
  // A logo larger than the whole symbol: only function modules may survive it.
  EncodeConfig config = kDefaultQr;
  const QImage bare = RasterRenderer::render(config);
  config.logoSideMm = 40;
  // A 3 × 5 grey logo is scaled over the dead space. Every non-function module must come out pure
  // grey, so no symbol dot shows through.
  QImage logo(3, 5, QImage::Format_RGB32);
  logo.fill(QColor(128, 128, 128));
  const QImage covered = RasterRenderer::render(config, std::nullopt, logo);

  const QrStructure structure(4);
  // 24 dots is the 4-module quiet zone at 6 dots.
  const int m = 6, q = 24;
  int spared = 0;
  for (int row = 0; row < structure.size(); ++row) {
    for (int column = 0; column < structure.size(); ++column) {
      if (structure.isFunction(row, column)) {
        ASSERT_TRUE(sameModulePixels(bare, covered, q, m, row, column)) << row << "," << column;
        ++spared;
      } else {
        ASSERT_TRUE(modulePixelsAre(covered, q, m, row, column, qRgb(128, 128, 128)))
            << row << "," << column;
      }
    }
  }
  // Finders 3 × 64, timing 2 × 17, format 30, one alignment pattern 25.
  EXPECT_EQ(spared, 3 * 64 + 2 * 17 + 30 + 25);
}

TEST(RasterRenderer, ALogoOnDataMatrixLeavesTheOuterRing) {
  EncodeConfig config{.symbology = Symbology::dataMatrix, .data = "(01)80614141123458(21)6789"};
  const QImage bare = RasterRenderer::render(config);
  config.logoSideMm = 100;
  QImage logo(1, 1, QImage::Format_RGB32);
  logo.fill(Qt::red);
  const QImage covered = RasterRenderer::render(config, std::nullopt, logo);
  // The size is looked up from the same choice the renderer makes. `q` is a one-module quiet zone.
  const int n = DataMatrixChoice::choose(config.data)->size.size;  // the size drawn
  const int m = 6, q = 6;
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      // The outermost row and column on each side are the ring that must stay as drawn without a
      // logo.
      const bool ring = row == 0 || column == 0 || row == n - 1 || column == n - 1;
      if (ring) {
        ASSERT_TRUE(sameModulePixels(bare, covered, q, m, row, column));
      } else {
        ASSERT_TRUE(modulePixelsAre(covered, q, m, row, column, qRgb(255, 0, 0)));
      }
    }
  }
}

TEST(RasterRenderer, TheDeadSpaceIsOneModuleWiderThanTheLogoAndWhiteWithoutAnImage) {
  EncodeConfig config = kDefaultQr;
  const QImage bare = RasterRenderer::render(config);
  // A 24-dot logo centred in the 246-dot image: square 111–135, dead space 105–141.
  config.logoSideMm = 24.0 / 300 * 25.4;
  const QImage cleared = RasterRenderer::render(config);
  EXPECT_EQ(inkIn(cleared, QRect(105, 105, 36, 36)), 0);
  EXPECT_GT(inkIn(bare, QRect(105, 105, 36, 36)), 0);
  // Outside the dead space nothing changes.
  for (int y = 0; y < 246; ++y) {
    for (int x = 0; x < 246; ++x) {
      if (QRect(105, 105, 36, 36).contains(x, y)) continue;
      ASSERT_EQ(cleared.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
    }
  }
  // Where the dead space ends between dots, modules are cleared in part.
  config.logoSideMm = 24.5 / 300 * 25.4;  // dead space 104.75–141.25
  const QImage soft = RasterRenderer::render(config);
  int partial = 0;
  for (int y = 105; y < 141; ++y) {
    for (int x : {104, 141}) {
      const int grey = qGray(soft.pixel(x, y));
      if (qGray(bare.pixel(x, y)) == 0) {
        // Clearing a quarter of a black dot leaves 0.25 × 255 ≈ 64.
        EXPECT_EQ(grey, 64) << x << "," << y;  // a quarter of the dot cleared
      }
      if (grey != 0 && grey != 255) ++partial;
    }
  }
  EXPECT_GT(partial, 0);

  config.logoSideMm = 24.0 / 300 * 25.4;
  QImage logo(2, 2, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  const QImage withLogo = RasterRenderer::render(config, std::nullopt, logo);
  // Dots 111 and 134 are the first and last logo dots. Dot 109 lies in the dead-space ring,
  // cleared to white, not painted.
  EXPECT_EQ(withLogo.pixel(111, 111), qRgb(0, 0, 255));
  EXPECT_EQ(withLogo.pixel(134, 134), qRgb(0, 0, 255));
  EXPECT_EQ(withLogo.pixel(109, 123), kWhite);
}

TEST(RasterRenderer, ALogoImageAloneChangesNothing) {
  QImage logo(4, 4, QImage::Format_RGB32);
  logo.fill(Qt::red);
  // No logo side, or a 1D symbol: the image is ignored.
  EXPECT_EQ(RasterRenderer::render(kDefaultQr, std::nullopt, logo),
            RasterRenderer::render(kDefaultQr));
  EncodeConfig ean{.symbology = Symbology::ean13, .data = "4006381333931", .logoSideMm = 10};
  EXPECT_EQ(RasterRenderer::render(ean, std::nullopt, logo), RasterRenderer::render(ean));
}

// Returns the message of an `Error` thrown by `render`, or "(rendered)" if nothing is thrown. Any
// other exception type escapes and fails the test.
template <class Error>
std::string renderError(const EncodeConfig& config) {
  try {
    RasterRenderer::render(config);
  } catch (const Error& e) {
    return e.what();
  }
  return "(rendered)";
}

TEST(RasterRenderer, PrintParametersWithoutAPhysicalSizeAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    EncodeConfig config;
    std::string message;
  };
  // A NaN resolution is refused without a "(got …)" part, unlike the numeric cases. Bar height is
  // checked on Code 128, a 1D symbol.
  const Case cases[] = {
      {{.dpi = 0}, "Resolution must be between 1 and 100000 DPI (got 0)."},
      {{.dpi = -300}, "Resolution must be between 1 and 100000 DPI (got -300)."},
      {{.dpi = nan}, "Resolution must be between 1 and 100000 DPI."},
      {{.xDimensionMm = 0}, "X-dimension must be greater than 0 mm."},
      {{.xDimensionMm = -0.5}, "X-dimension must be greater than 0 mm."},
      {{.xDimensionMm = nan}, "X-dimension must be greater than 0 mm."},
      {{.symbology = Symbology::code128, .barHeightMm = 0},
       "Bar height must be greater than 0 mm."},
      {{.symbology = Symbology::code128, .barHeightMm = nan},
       "Bar height must be greater than 0 mm."},
  };
  for (const Case& c : cases) {
    EncodeConfig config = c.config;
    // Data is set after the case is copied, so every case differs only in the print parameter
    // under test.
    config.data = "Kelm";
    EXPECT_EQ(renderError<RenderError>(config), c.message);
  }
}

TEST(RasterRenderer, RastersBeyondTheLimitsAreRefusedWithTheirSize) {
  // 0.5 mm at 100000 dpi is 1969 dots a module; version 4 with quiet zones is 41 modules.
  EncodeConfig wide{.data = "https://id.gs1.org/01/80614141123458/21/6789", .dpi = 100000};
  // 0.5 mm at 100000 dpi is 1968.5 dots, rounded to 1969. 41 × 1969 = 80729.
  EXPECT_EQ(renderError<RasterTooLargeError>(wide),
            "The image would be 80729 × 80729 dots; at most 30000 dots a side and 400 million "
            "pixels can be rendered.");
  // Sides within 30000 but 20992 × 20992 is 440.7 million pixels.
  EncodeConfig many{.data = "https://id.gs1.org/01/80614141123458/21/6789",
                    .xDimensionMm = mmForDots(512)};
  try {
    RasterRenderer::render(many);
    FAIL() << "rendered";
  } catch (const RasterTooLargeError& e) {
    EXPECT_EQ(e.widthPx(), 20992);
    // 41 × 512 = 20992 a side; 20992² = 440,664,064 pixels, above the 400 million limit though
    // each side is under 30000.
    EXPECT_EQ(e.heightPx(), 20992);
  }
  EncodeConfig tall{
      .symbology = Symbology::code39, .data = "KELM", .dpi = 1200, .barHeightMm = 1000};
  EXPECT_NE(renderError<RasterTooLargeError>(tall), "(rendered)");
  // Parameters outside their physical range are refused by name before any arithmetic on them.
  const double inf = std::numeric_limits<double>::infinity();
  // Each value is reported as printed: the denormal 4.9e-324 appears as 4.94066e-324.
  const std::pair<EncodeConfig, std::string> absurd[] = {
      {{.data = "Kelm", .dpi = inf}, "Resolution must be between 1 and 100000 DPI (got inf)."},
      {{.data = "Kelm", .dpi = 1e308}, "Resolution must be between 1 and 100000 DPI (got 1e+308)."},
      {{.data = "Kelm", .dpi = 4.9e-324},
       "Resolution must be between 1 and 100000 DPI (got 4.94066e-324)."},
      {{.data = "Kelm", .xDimensionMm = inf}, "X-dimension must be at most 1000 mm (got inf)."},
      {{.symbology = Symbology::ean13, .data = "4006381333931", .barHeightMm = inf},
       "Bar height must be between 0 and 1000 mm (got inf)."},
      {{.data = "Kelm", .logoSideMm = 1e308},
       "Logo size must be between 0 and 1000 mm (got 1e+308)."},
  };
  for (const auto& [config, message] : absurd)
    EXPECT_EQ(renderError<RenderError>(config), message);
}

TEST(RasterRenderer, LogoSidesThatRoundToNoDotsDrawNoLogo) {
  // 4.9e-324 mm is no dot at all: the logo is not drawn (it used to divide by zero), and the
  // dead space of one module around it is still cleared.
  QImage logo(50, 50, QImage::Format_ARGB32);
  logo.fill(Qt::red);
  // Both sides round to no dots, so the image keeps the plain size.
  for (const double side : {4.9e-324, 0.01}) {
    const EncodeConfig config{.data = "Kelm", .logoSideMm = side};
    const QImage image = RasterRenderer::render(config, std::nullopt, logo);
    EXPECT_EQ(image.size(), RasterRenderer::render({.data = "Kelm"}).size()) << side;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        // The symbol is grey only, with red equal to blue. Any dot of the red logo would break
        // that equality.
        ASSERT_EQ(qRed(pixel), qBlue(pixel)) << side << " at " << x << ", " << y;
      }
    }
  }
}

TEST(RasterRenderer, EncoderErrorsPropagateUnchanged) {
  EncodeConfig config{.symbology = Symbology::ean13, .data = "123"};
  // The encoder's own exception type and message reach the caller; the renderer does not wrap them
  // in `RenderError`.
  EXPECT_EQ(renderError<EncoderError>(config),
            "Unable to encode \"123\" to EAN 13 Barcode, it is not 13 digits");
}

}  // namespace
}  // namespace kelm
