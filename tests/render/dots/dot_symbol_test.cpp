// Sizes, dots, captions and logos of symbols as the dot painter prints them; one pixel is one
// printer dot, held against the encoders' modules and a dot-by-dot model of the layout.
#include "render/dots/dot_symbol.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <limits>
#include <tuple>

#include "render/dots/dot_pixels.h"
#include "render/render_error.h"
#include "support/dot_image.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/encoder_error.h"
#include "symbols/qr_structure.h"

namespace kelm {
namespace {

using testing::bilevelImage;
using testing::filledLogo;
using testing::printFont;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

QImage render(const EncodeConfig& config, const std::optional<LabelCaption>& caption = std::nullopt,
              const LogoPixels* logo = nullptr) {
  return dotImage(DotSymbol::scene(config, caption, printFont(), 0, logo));
}

// The X-dimension in mm that snaps to exactly `dots` at `dpi`.
double mmForDots(int dots, double dpi = 300) {
  return dots / dpi * 25.4;
}

int inkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      ink += 255 - qGray(image.pixel(x, y));
  }
  return ink;
}

bool sameModulePixels(const QImage& a, const QImage& b, int q, int m, int row, int column) {
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      const QPoint p(q + column * m + x, q + row * m + y);
      if (a.pixel(p) != b.pixel(p)) return false;
    }
  }
  return true;
}

bool modulePixelsAre(const QImage& image, int q, int m, int row, int column, QRgb colour) {
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      if (image.pixel(q + column * m + x, q + row * m + y) != colour) return false;
    }
  }
  return true;
}

TEST(DotSymbol, EveryQrModuleIsAnExactBlockInsideAWhiteQuietZone) {
  EncodeConfig config{.symbology = Symbology::qrCode, .data = "Kelm", .xDimensionMm = mmForDots(4)};
  const QImage image = render(config);
  ASSERT_EQ(image.size(), QSize(116, 116));  // 4 × 21 + 2 × 16

  const ModuleMatrix modules = BarcodeFactory::qr(QrEcLevel::medium, 1).encode("Kelm").modules;
  for (int y = 0; y < 116; ++y) {
    for (int x = 0; x < 116; ++x) {
      const int row = (y - 16) / 4, column = (x - 16) / 4;
      const bool inSymbol = x >= 16 && x < 100 && y >= 16 && y < 100;
      const QRgb expected = inSymbol && modules.at(row, column) ? kBlack : kWhite;
      ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
}

struct SizeCase {
  const char* name;
  EncodeConfig config;
  QSize size;
};

TEST(DotSymbol, ImageSizesFollowModulesXDimensionAndDpi) {
  const int code128Modules = BarcodeFactory::build(Symbology::code128).moduleCount("Kelm-128");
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
    const DotScene scene = DotSymbol::scene(c.config, std::nullopt, printFont());
    EXPECT_EQ(QSize(scene.width(), scene.height()), c.size) << c.name;
  }
}

TEST(DotSymbol, AMarginAddsWhiteRoomRightAndBelow) {
  const EncodeConfig config{.symbology = Symbology::qrCode, .data = "Kelm"};
  const QImage bare = render(config);
  const QImage framed = dotImage(DotSymbol::scene(config, std::nullopt, printFont(), 40));
  ASSERT_EQ(framed.size(), bare.size() + QSize(40, 40));
  EXPECT_EQ(framed.copy(0, 0, bare.width(), bare.height()), bare);
  EXPECT_EQ(inkIn(framed, QRect(bare.width(), 0, 40, framed.height())), 0);
  EXPECT_EQ(inkIn(framed, QRect(0, bare.height(), framed.width(), 40)), 0);
}

TEST(DotSymbol, Code128BarsLieOnWholeDots) {
  EncodeConfig config{.symbology = Symbology::code128, .data = "Kelm-128"};
  const QImage image = render(config);
  const ModuleMatrix modules = BarcodeFactory::build(Symbology::code128).encode("Kelm-128").modules;
  const int m = 6, q = 60;
  for (int y : {q, q + 100, q + 176}) {
    for (int x = 0; x < image.width(); ++x) {
      const int column = (x - q) / m;
      const bool bar = x >= q && column < modules.columns && modules.at(0, column);
      ASSERT_EQ(image.pixel(x, y), bar ? kBlack : kWhite) << x << "," << y;
    }
  }
  // Bars end at 177.165 dots; below them the space before the text band is white.
  for (int x = 0; x < image.width(); ++x)
    EXPECT_EQ(image.pixel(x, q + 179), kWhite);
}

TEST(DotSymbol, Ean13GuardsReachIntoTheTextBand) {
  EncodeConfig config{.symbology = Symbology::ean13, .data = "4006381333931"};
  const QImage image = render(config);
  const int q = 66, margin = 32, w = 6;
  // Middle of module 0 (start guard) and of module 6 (a bar of the second digit, "0" coded
  // 0001101 in modules 3 to 9).
  const int guardX = q + margin + w / 2;
  const int dataX = q + margin + 6 * w + w / 2;
  const int barsEnd = q + 177, guardsEnd = q + 200;
  EXPECT_EQ(qGray(image.pixel(guardX, barsEnd - 5)), 0);
  EXPECT_EQ(qGray(image.pixel(dataX, barsEnd - 5)), 0);
  EXPECT_EQ(qGray(image.pixel(guardX, barsEnd + 10)), 0);
  EXPECT_EQ(image.pixel(dataX, barsEnd + 10), kWhite);
  EXPECT_EQ(image.pixel(guardX, guardsEnd + 1), kWhite);
  // The leading digit stands left of the start guard, outside the bars.
  EXPECT_GT(inkIn(image, QRect(q, guardsEnd - 25, margin - w, 25)), 0);
}

TEST(DotSymbol, RetailBarEdgesLieOnWholeDots) {
  for (const auto& [symbology, data, leftMargin] :
       {std::tuple{Symbology::ean13, "4006381333931", 32},
        std::tuple{Symbology::upcA, "036000291452", 32}}) {
    const EncodeConfig config{.symbology = symbology, .data = data};
    const QImage image = render(config);
    const ModuleMatrix modules = BarcodeFactory::build(symbology).encode(data).modules;
    const int m = 6, q = m * quietZoneModules(symbology), left = q + leftMargin;
    const int y = q + 100;  // through every bar, above the digits
    for (int x = 0; x < image.width(); ++x) {
      const int column = (x - left) / m;
      const bool bar = x >= left && column < 95 && modules.at(0, column);
      ASSERT_EQ(image.pixel(x, y), bar ? kBlack : kWhite) << label(symbology) << " " << x;
    }
  }
}

// Without colour in the logo, every dot is black or white: nothing grey is left for a driver to
// threshold, even from a translucent logo.
TEST(DotSymbol, AGreyLogoLeavesEveryDotBlackOrWhite) {
  EncodeConfig config{.symbology = Symbology::dataMatrix, .data = "Kelm", .logoSideMm = 3};
  const LogoPixels logo = filledLogo(8, 8, QColor(0, 0, 0, 160));
  const DotScene scene =
      DotSymbol::scene(config, LabelCaption{"LOT ", "42"}, printFont(), 0, &logo);
  EXPECT_FALSE(scene.hasColour());
  const QImage image = dotImage(scene);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ASSERT_TRUE(pixel == kBlack || pixel == kWhite) << x << "," << y;
    }
  }
}

// Caption band at 300 dpi: gap 30, bottom margin 18, lines 1.3 × 25.98 = 33.78 dots high.
constexpr int kCaptionGap = 30;
constexpr int kCaptionBottom = 18;
int bandHeight(int lines) {
  return kCaptionGap + static_cast<int>(std::ceil(lines * 1.3 * 2.2 / 25.4 * 300)) + kCaptionBottom;
}

const EncodeConfig kDefaultQr{.data = "https://id.gs1.org/01/80614141123458/21/6789"};

TEST(DotSymbol, ACaptionWithOnlyABoldTailIsDrawnBold) {
  const QImage plain = render(kDefaultQr);
  const QImage boldOnly = render(kDefaultQr, LabelCaption{"", "00042"});
  const QImage regular = render(kDefaultQr, LabelCaption{"00042", ""});
  ASSERT_EQ(boldOnly.height(), plain.height() + bandHeight(1));
  ASSERT_EQ(regular.size(), boldOnly.size());
  const QRect band(0, plain.height(), plain.width(), bandHeight(1));
  EXPECT_GT(inkIn(boldOnly, band), inkIn(regular, band) * 6 / 5);
  // The symbol above the band is untouched.
  EXPECT_EQ(boldOnly.copy(0, 0, plain.width(), plain.height()), plain);
}

TEST(DotSymbol, AnEmptyCaptionLeavesTheImageUnchanged) {
  EXPECT_EQ(render(kDefaultQr, LabelCaption{"", ""}), render(kDefaultQr));
}

TEST(DotSymbol, ALongCaptionWrapsWithinTheSideMarginsAndGrowsTheBand) {
  // 246 dots wide less two 17.7-dot margins hold 13 monospaced characters of 15.6 dots.
  const QImage plain = render(kDefaultQr);
  const char* captions[] = {"AAAAAAAAAA", "AAAAAAAAAA BBBBBBBBBB",
                            "AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC"};
  for (int lines = 1; lines <= 3; ++lines) {
    const QImage image = render(kDefaultQr, LabelCaption{captions[lines - 1], ""});
    ASSERT_EQ(image.height(), plain.height() + bandHeight(lines)) << lines << " lines";
    const int margin = 17;  // 1.5 mm is 17.7 dots
    EXPECT_EQ(inkIn(image, QRect(0, plain.height(), margin, bandHeight(lines))), 0);
    EXPECT_EQ(
        inkIn(image, QRect(image.width() - margin, plain.height(), margin, bandHeight(lines))), 0);
    // Each line carries ink: the text is there, not only its room.
    const double lineDots = 1.3 * 2.2 / 25.4 * 300;
    for (int line = 0; line < lines; ++line) {
      const int top = plain.height() + kCaptionGap + static_cast<int>(line * lineDots);
      EXPECT_GT(inkIn(image, QRect(0, top, image.width(), static_cast<int>(lineDots))), 0)
          << "line " << line << " of " << lines;
    }
  }
}

TEST(DotSymbol, TheDeadSpaceSparesEveryQrFunctionModule) {
  // A logo larger than the whole symbol: only function modules may survive it. A grey darker than
  // half prints black, a lighter one white.
  const QrStructure structure(4);
  const int m = 6, q = 24;
  for (const auto& [grey, printed] : {std::pair{100, kBlack}, std::pair{160, kWhite}}) {
    SCOPED_TRACE(grey);
    EncodeConfig config = kDefaultQr;
    const QImage bare = render(config);
    config.logoSideMm = 40;
    const LogoPixels logo = filledLogo(3, 5, QColor(grey, grey, grey));
    const QImage covered = render(config, std::nullopt, &logo);
    int spared = 0;
    for (int row = 0; row < structure.size(); ++row) {
      for (int column = 0; column < structure.size(); ++column) {
        if (structure.isFunction(row, column)) {
          ASSERT_TRUE(sameModulePixels(bare, covered, q, m, row, column)) << row << "," << column;
          ++spared;
        } else {
          ASSERT_TRUE(modulePixelsAre(covered, q, m, row, column, printed)) << row << "," << column;
        }
      }
    }
    // Finders 3 × 64, timing 2 × 17, format 30, one alignment pattern 25.
    EXPECT_EQ(spared, 3 * 64 + 2 * 17 + 30 + 25);
  }
}

TEST(DotSymbol, ALogoOnDataMatrixLeavesTheOuterRing) {
  EncodeConfig config{.symbology = Symbology::dataMatrix, .data = "(01)80614141123458(21)6789"};
  const QImage bare = render(config);
  config.logoSideMm = 100;
  const LogoPixels logo = filledLogo(1, 1, Qt::red);
  const DotScene scene = DotSymbol::scene(config, std::nullopt, printFont(), 0, &logo);
  // The screen and the PNG keep the red; printers get it thresholded, and red prints black.
  const QImage coloured = dotImage(scene);
  const QImage dots = bilevelImage(scene);
  const int n = DataMatrixChoice::choose(config.data)->size.size;  // the size drawn
  const int m = 6, q = 6;
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      const bool ring = row == 0 || column == 0 || row == n - 1 || column == n - 1;
      if (ring) {
        ASSERT_TRUE(sameModulePixels(bare, coloured, q, m, row, column));
        ASSERT_TRUE(sameModulePixels(bare, dots, q, m, row, column));
      } else {
        ASSERT_TRUE(modulePixelsAre(coloured, q, m, row, column, qRgb(255, 0, 0)));
        ASSERT_TRUE(modulePixelsAre(dots, q, m, row, column, kBlack));
      }
    }
  }
}

// The dots whose centres lie in [from, to): the model a printer's rasteriser follows.
std::pair<int, int> dotsCovering(double from, double to) {
  return {static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
}

TEST(DotSymbol, TheDeadSpaceIsOneModuleWiderThanTheLogoAndWhiteWithoutAnImage) {
  const QImage bare = render(kDefaultQr);
  // Logo sides in dots: whole, and ending between dots, where a dot is cleared when its centre is.
  for (const double side : {24.0, 24.5, 25.2, 31.3}) {
    SCOPED_TRACE(side);
    EncodeConfig config = kDefaultQr;
    config.logoSideMm = side / 300 * 25.4;
    const QImage cleared = render(config);
    // Centred in the 246-dot image, with one 6-dot module around it.
    const auto [from, to] = dotsCovering(123 - side / 2 - 6, 123 + side / 2 + 6);
    const QRect deadSpace(QPoint(from, from), QPoint(to - 1, to - 1));
    EXPECT_EQ(inkIn(cleared, deadSpace), 0);
    EXPECT_GT(inkIn(bare, deadSpace), 0);
    // Outside the dead space nothing changes.
    for (int y = 0; y < 246; ++y) {
      for (int x = 0; x < 246; ++x) {
        if (deadSpace.contains(x, y)) continue;
        ASSERT_EQ(cleared.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
      }
    }
  }

  EncodeConfig config = kDefaultQr;
  config.logoSideMm = 24.0 / 300 * 25.4;  // square 111–135, dead space 105–141
  const LogoPixels logo = filledLogo(2, 2, Qt::blue);
  const QImage withLogo = render(config, std::nullopt, &logo);
  EXPECT_EQ(withLogo.pixel(111, 111), qRgb(0, 0, 255));
  EXPECT_EQ(withLogo.pixel(134, 134), qRgb(0, 0, 255));
  EXPECT_EQ(withLogo.pixel(110, 123), kWhite);
  EXPECT_EQ(withLogo.pixel(135, 123), kWhite);
  EXPECT_EQ(withLogo.pixel(105, 123), kWhite);
}

TEST(DotSymbol, ALogoImageAloneChangesNothing) {
  const LogoPixels logo = filledLogo(4, 4, Qt::red);
  // No logo side, or a 1D symbol: the image is ignored.
  const DotScene qr = DotSymbol::scene(kDefaultQr, std::nullopt, printFont(), 0, &logo);
  EXPECT_FALSE(qr.hasColour());
  EXPECT_EQ(dotImage(qr), render(kDefaultQr));
  EncodeConfig ean{.symbology = Symbology::ean13, .data = "4006381333931", .logoSideMm = 10};
  EXPECT_EQ(render(ean, std::nullopt, &logo), render(ean));
}

template <class Error>
std::string renderError(const EncodeConfig& config) {
  try {
    DotSymbol::scene(config, std::nullopt, printFont());
  } catch (const Error& e) {
    return e.what();
  }
  return "(rendered)";
}

TEST(DotSymbol, PrintParametersWithoutAPhysicalSizeAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    EncodeConfig config;
    std::string message;
  };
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
    config.data = "Kelm";
    EXPECT_EQ(renderError<RenderError>(config), c.message);
  }
}

TEST(DotSymbol, RastersBeyondTheLimitsAreRefusedWithTheirSize) {
  // 0.5 mm at 100000 dpi is 1969 dots a module; version 4 with quiet zones is 41 modules.
  EncodeConfig wide{.data = "https://id.gs1.org/01/80614141123458/21/6789", .dpi = 100000};
  EXPECT_EQ(renderError<RasterTooLargeError>(wide),
            "The image would be 80729 × 80729 dots; at most 30000 dots a side and 400 million "
            "pixels can be rendered.");
  // Sides within 30000 but 20992 × 20992 is 440.7 million pixels.
  EncodeConfig many{.data = "https://id.gs1.org/01/80614141123458/21/6789",
                    .xDimensionMm = mmForDots(512)};
  try {
    DotSymbol::scene(many, std::nullopt, printFont());
    FAIL() << "rendered";
  } catch (const RasterTooLargeError& e) {
    EXPECT_EQ(e.widthPx(), 20992);
    EXPECT_EQ(e.heightPx(), 20992);
  }
  EncodeConfig tall{
      .symbology = Symbology::code39, .data = "KELM", .dpi = 1200, .barHeightMm = 1000};
  EXPECT_NE(renderError<RasterTooLargeError>(tall), "(rendered)");
  // Parameters outside their physical range are refused by name before any arithmetic on them.
  const double inf = std::numeric_limits<double>::infinity();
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

TEST(DotSymbol, LogoSidesThatRoundToNoDotsDrawNoLogo) {
  // 4.9e-324 mm is no dot at all: the logo is not drawn (it would divide by zero), and the dead
  // space of one module around it is still cleared.
  const LogoPixels logo = filledLogo(50, 50, Qt::red);
  const QImage bare = render({.data = "Kelm"});
  for (const double side : {4.9e-324, 0.01}) {
    SCOPED_TRACE(side);
    const EncodeConfig config{.data = "Kelm", .logoSideMm = side};
    const DotScene scene = DotSymbol::scene(config, std::nullopt, printFont(), 0, &logo);
    EXPECT_FALSE(scene.hasColour());
    const QImage image = dotImage(scene);
    ASSERT_EQ(image.size(), bare.size());
    EXPECT_EQ(image, render(config));  // as without an image
    EXPECT_NE(image, bare);            // the dead space
  }
}

TEST(DotSymbol, EncoderErrorsPropagateUnchanged) {
  EncodeConfig config{.symbology = Symbology::ean13, .data = "123"};
  EXPECT_EQ(renderError<EncoderError>(config),
            "Unable to encode \"123\" to EAN 13 Barcode, it is not 13 digits");
}

// A Han caption is drawn by the dot raster with the fallback face: two different ideographs
// print two different glyphs (a missing glyph would print the same empty box twice) below the
// symbol. A character no face has is refused, named.
TEST(DotSymbol, AHanCaptionPrintsFromTheFallbackFaceAndAnUnassignedOneIsRefused) {
  const QImage plain = render(kDefaultQr);
  const QImage han = render(kDefaultQr, LabelCaption{"漢字", ""});
  const QImage same = render(kDefaultQr, LabelCaption{"漢漢", ""});
  ASSERT_EQ(han.size(), same.size());
  ASSERT_GT(han.height(), plain.height());
  const QRect band(0, plain.height(), han.width(), han.height() - plain.height());
  EXPECT_GT(inkIn(han, band), 0);
  EXPECT_NE(han.copy(band), same.copy(band));
  EXPECT_EQ(printFont()->firstMissing(U"漢字かな한글😀"), std::nullopt);
  try {
    DotSymbol::scene(kDefaultQr, LabelCaption{"AB \u0378", ""}, printFont());
    ADD_FAILURE() << "an unassigned character was printed";
  } catch (const UnshowableCharacterError& e) {
    EXPECT_STREQ(e.what(), "The caption has U+0378, which no print font can show.");
  }
}

}  // namespace
}  // namespace kelm
