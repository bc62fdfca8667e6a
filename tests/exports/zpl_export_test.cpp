// The ZPL export read back two ways: its graphic field decoded (Z64 → zlib → bits) against the
// PNG export's dots inside the rulers, and every label drawn by a real ZPL renderer and scanned.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <fstream>

#include "exports/zpl_export.h"
#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"
#include "formats/zpl/zpl_native.h"
#include "exports/dot_exports.h"
#include "render/dots/dot_label.h"
#include "render/dots/dot_symbol.h"
#include "render/ruler_layout.h"
#include "support/single_code.h"
#include "support/scan.h"
#include "sizing/dpi.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "support/temp_dir.h"
#include "support/zpl_labels.h"
#include "support/zpl_render.h"
#include "exports/export_actions.h"

namespace kelm {
namespace {

using testing::zplLabels;
using testing::zplNumber;

using testing::singleCode;

struct Case {
  Symbology symbology;
  std::string payload;
};

const Case kCases[] = {
    {Symbology::qrCode, "https://id.gs1.org/01/80614141123458/21/6789"},
    {Symbology::dataMatrix, "KELM-2D ^~ ok"},
    {Symbology::gs1_128, "(01)80614141123458(10)AB-12(21)6789"},
    {Symbology::code128, "Kelm-128 ok"},
    {Symbology::code39, "KELM-0042"},
    {Symbology::ean13, "4006381333931"},
    {Symbology::upcA, "036000291452"},
};

// The PNG export's dots inside its rulers.
QImage pngContent(const AppSettings& settings) {
  const auto png = ExportActions::pngExport(settings);
  if (!png) return {};
  const QImage image = QImage::fromData(png->data(), static_cast<int>(png->size()));
  const int band = rulerBandDots(settings.dpi);
  return image.copy(0, 0, image.width() - band, image.height() - band);
}

// Dark at half intensity: a grey dot by its level, a colour dot by its luminance.
bool dark(QRgb p) {
  if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) return qRed(p) < 128;
  return qGray(p) < 128;
}

// The label as a printer prints it: its one graphic field, decoded from its Z64 data, placed at
// its ^FO on a white ^PW × ^LL label (a label without ink has no field).
zpl::MonoBitmap fieldBitmap(const std::string& label) {
  zpl::MonoBitmap bitmap = zpl::MonoBitmap::blank(static_cast<int>(*zplNumber(label, "^PW")),
                                                  static_cast<int>(*zplNumber(label, "^LL")));
  const std::size_t at = label.find("^GFA,");
  if (at == std::string::npos) return bitmap;
  const std::size_t origin = label.rfind("^FO", at);
  EXPECT_NE(origin, std::string::npos);
  const std::size_t comma = label.find(',', origin);
  const int x = std::stoi(label.substr(origin + 3, comma - origin - 3));
  const int y = std::stoi(label.substr(comma + 1));
  const std::size_t z64 = label.find(":Z64:", at);
  const std::size_t end = label.find("^FS", z64);
  // ^GFA,total,total,rowBytes,:Z64:…
  const std::size_t c1 = label.find(',', at + 5);
  const std::size_t c2 = label.find(',', c1 + 1);
  const std::size_t c3 = label.find(',', c2 + 1);
  const std::int64_t total = std::stoll(label.substr(at + 5, c1 - at - 5));
  EXPECT_EQ(std::stoll(label.substr(c1 + 1, c2 - c1 - 1)), total);
  const std::int64_t rowBytes = std::stoll(label.substr(c2 + 1, c3 - c2 - 1));
  const std::vector<std::uint8_t> bytes = zpl::fromZ64(label.substr(z64, end - z64));
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), total);
  const std::int64_t rows = total / std::max<std::int64_t>(rowBytes, 1);
  // No field reaches past ^PW or ^LL; a field may start on any dot.
  EXPECT_LE(x + 8 * rowBytes, bitmap.width);
  EXPECT_LE(y + rows, bitmap.height);
  for (std::int64_t row = 0; row < rows && y + row < bitmap.height; ++row) {
    std::uint8_t* to = bitmap.row(static_cast<int>(y + row));
    for (std::int64_t bit = 0; bit < 8 * rowBytes && x + bit < bitmap.width; ++bit) {
      const std::uint8_t byte = bytes[static_cast<std::size_t>(row * rowBytes + bit / 8)];
      if ((byte & (0x80u >> (bit % 8))) == 0) continue;
      const std::int64_t at = x + bit;
      to[at / 8] = static_cast<std::uint8_t>(to[at / 8] | (0x80u >> (at % 8)));
    }
  }
  return bitmap;
}

void expectSameDots(const QImage& image, const zpl::MonoBitmap& bitmap) {
  ASSERT_EQ(bitmap.width, image.width());
  ASSERT_EQ(bitmap.height, image.height());
  std::int64_t differ = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      differ += dark(image.pixel(x, y)) != bitmap.black(x, y);
  EXPECT_EQ(differ, 0);
}

std::string zplOf(const AppSettings& settings) {
  const std::optional<ExportedFile> file = ZplExport::exportZpl(settings);
  if (!file) {
    ADD_FAILURE() << "no ZPL";
    return {};
  }
  EXPECT_EQ(file->suggestedName, "label.zpl");
  return std::string(file->text());
}

QImage imageOf(const zpl::MonoBitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      image.setPixel(x, y, bitmap.black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return image;
}

TEST(ZplGraphic, FieldHoldsThePngsDotsInsideTheRulers) {
  for (const Case& c : kCases) {
    for (double dpi : {203.2, 300.0, 600.0}) {
      const AppSettings settings = singleCode(c.symbology, c.payload, dpi, 0.33, ZplMode::graphic);
      SCOPED_TRACE(std::string(label(c.symbology)) + " at " + std::to_string(dpi));
      const std::vector<std::string> labels = zplLabels(zplOf(settings));
      ASSERT_EQ(labels.size(), 1u);
      testing::expectCleanFields(labels[0]);
      const QImage content = pngContent(settings);
      EXPECT_EQ(zplNumber(labels[0], "^PW"), content.width());
      EXPECT_EQ(zplNumber(labels[0], "^LL"), content.height());
      // The readout's label in dots is the label's.
      const SizeReport report =
          workspaceReport(settings, singleSizeFor(settings), std::nullopt, std::nullopt);
      ASSERT_TRUE(report.captionedLabel);
      EXPECT_EQ(zplNumber(labels[0], "^PW"), report.captionedLabel->widthPx);
      EXPECT_EQ(zplNumber(labels[0], "^LL"), report.captionedLabel->heightPx);
      expectSameDots(content, fieldBitmap(labels[0]));
    }
  }
}

TEST(ZplGraphic, CombinedLabelWithLogoHasTheReadoutsSizeAndThePngsDots) {
  for (LabelArrangement arrangement : {LabelArrangement::stacked, LabelArrangement::sideBySide}) {
    const AppSettings settings = AppSettings{}.copyWith(
        {.mode = AppMode::combo,
         .logoSideMm = 4,
         .logoImagePath = std::string(KELM_TEST_DATA_DIR) + "/logo.png",
         .arrangement = arrangement});
    const std::vector<std::string> labels = zplLabels(zplOf(settings));
    ASSERT_EQ(labels.size(), 1u);
    const SizeReport report = combinedLabelReport(combinedLabelFor(settings));
    EXPECT_EQ(zplNumber(labels[0], "^PW"), report.size->widthPx);
    EXPECT_EQ(zplNumber(labels[0], "^LL"), report.size->heightPx);
    expectSameDots(pngContent(settings), fieldBitmap(labels[0]));
  }
}

// The dots of a scene are the same whatever band height paints it: a logo, a caption and bars
// that a band's edge cuts are each painted whole across the bands.
TEST(ZplGraphic, ScenePaintedInBandsOfAnyHeightGivesTheSameDots) {
  const LogoImage logo = readLogoImage(std::string(KELM_TEST_DATA_DIR) + "/logo.png");
  ASSERT_TRUE(logo.pixels);
  const auto label = combinedLabelFor(
      AppSettings{}.copyWith({.mode = AppMode::combo, .dpi = 600, .logoSideMm = 4}));
  const auto font = MonoFont::open();
  const DotScene scenes[] = {
      DotLabel::scene(*label, font, 0, &*logo.pixels),
      DotSymbol::scene(singleCode(Symbology::code128, "Kelm-128 ok", 203.2, 0.33,
                                  ZplMode::graphic)
                           .singleConfig(),
                       LabelCaption::hri("Kelm-128 ok", "00042"), font),
  };
  const auto dots = [](const DotScene& scene, int bandRows) {
    std::vector<std::uint8_t> all;
    scene.paintBands(
        [&](const DotBand& band) {
          for (int y = band.top(); y < band.top() + band.rows(); ++y)
            all.insert(all.end(), band.row(y), band.row(y) + band.bytesPerRow());
        },
        bandRows);
    return all;
  };
  for (const DotScene& scene : scenes) {
    const std::vector<std::uint8_t> whole = dots(scene, scene.height());
    for (int rows : {1, 7, 128}) EXPECT_TRUE(dots(scene, rows) == whole) << rows;
  }
}

TEST(ZplGraphic, SerialRunIsOneLabelAnItemInTheLogsOrder) {
  const AppSettings settings =
      AppSettings{}.copyWith({.mode = AppMode::comboSerial, .batchCount = 4});
  const std::vector<std::string> labels = zplLabels(zplOf(settings));
  const std::vector<SerialLogRecord> log =
      serialLogRecords(settings, buildBatchFor(settings), std::nullopt);
  ASSERT_EQ(labels.size(), log.size());
  const std::optional<Batch> batch = buildBatchFor(settings);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i);
    // Each label is the combined label of its item: the readout's outer size for its serial.
    const auto label = combinedLabelFor(settings.copyWith(
        {.mode = AppMode::combo,
         .data = settings.data.copyWith({.serial = batch->items[i].serial()})}));
    EXPECT_EQ(zplNumber(labels[i], "^PW"), label->outer().widthPx);
    EXPECT_EQ(zplNumber(labels[i], "^LL"), label->outer().heightPx);
    const QImage image = imageOf(fieldBitmap(labels[i]));
    const test::Scan twoD = test::scan(image, ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(twoD.text, *log[i].twoD);
    const test::Scan oneD = test::scan(image, ZXing::BarcodeFormat::Code128);
    EXPECT_EQ(oneD.symbologyIdentifier, "]C1");
  }
}

// The label lying on white, as a scanner sees it on its liner: a label's quiet zone may end at
// its edge.
QImage onWhite(const QImage& label) {
  QImage page(label.width() + 40, label.height() + 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(20, 20, label);
  painter.end();
  return page;
}

// What a scanner reads from `image` for case `c`.
void expectScansAs(const QImage& image, const Case& c) {
  const test::Scan scan = test::scan(onWhite(image), test::formatOf(c.symbology));
  ASSERT_TRUE(scan.valid) << "nothing scanned";
  if (c.symbology == Symbology::gs1_128) {
    EXPECT_EQ(scan.symbologyIdentifier, "]C1");
    EXPECT_EQ(scan.bytes, std::string("01806141411234581") + "0AB-12\x1D" + "216789");
  } else if (c.symbology == Symbology::upcA) {
    EXPECT_EQ(scan.text, c.payload);
  } else {
    EXPECT_EQ(scan.text, c.payload);
  }
}

TEST(ZplRenderer, EveryLabelDrawnByARealZplRendererScansToItsPayloadInBothModes) {
  for (ZplMode mode : {ZplMode::graphic, ZplMode::native}) {
    for (const Case& c : kCases) {
      // zebrash, the renderer, has no ^BU; UPC-A is checked as a graphic field only.
      if (mode == ZplMode::native && c.symbology == Symbology::upcA) continue;
      for (double dpi : {203.2, 300.0}) {
        SCOPED_TRACE(std::string(label(c.symbology)) + " " + std::string(enumName(mode)) + " at " +
                     std::to_string(dpi));
        const AppSettings settings = singleCode(c.symbology, c.payload, dpi, 0.4, mode);
        const std::string zpl = zplOf(settings);
        const std::vector<std::string> labels = zplLabels(zpl);
        ASSERT_EQ(labels.size(), 1u);
        // zebrash (3.4.0) draws ">5", CODE C after subset B, as a subset B character (fixed in
        // its later source); Code128ModeN reads such labels back by ZPL's own table instead.
        if (mode == ZplMode::native && labels[0].find(">5") != std::string::npos) continue;
        const std::vector<QImage> drawn =
            testing::renderZpl(zpl, *zplNumber(labels[0], "^PW"), *zplNumber(labels[0], "^LL"),
                               zpl::dotsPerMm(dpi));
        ASSERT_EQ(drawn.size(), 1u);
        // The renderer rounds the label's millimetres up to whole dots.
        EXPECT_NEAR(drawn[0].width(), *zplNumber(labels[0], "^PW"), 1);
        // Aimed at the symbol, as a scanner is: its drawn area, the caption below left out (a
        // Data Matrix detector takes the caption's glyphs for modules).
        const zpl::DotSize symbol = zpl::drawnDots(settings.singleConfig());
        expectScansAs(drawn[0].copy(0, 0, drawn[0].width(), static_cast<int>(symbol.height)), c);
      }
    }
  }
}

TEST(ZplRenderer, Gs1DataMatrixKeepsItsFnc1InBothModes) {
  const AppSettings base;
  for (ZplMode mode : {ZplMode::graphic, ZplMode::native}) {
    SCOPED_TRACE(std::string(enumName(mode)));
    const AppSettings settings = base.copyWith(
        {.twoDSymbology = Symbology::dataMatrix,
         .data = base.data.copyWith({.lot = "AB-12", .sgtinFormat = SgtinFormat::elementString}),
         .dpi = 203.2,
         .xDimensionMm = 0.4,
         .zplMode = mode});
    const std::string zpl = zplOf(settings);
    const std::vector<std::string> labels = zplLabels(zpl);
    ASSERT_EQ(labels.size(), 1u);
    const std::vector<QImage> drawn = testing::renderZpl(
        zpl, *zplNumber(labels[0], "^PW"), *zplNumber(labels[0], "^LL"), 8);
    ASSERT_EQ(drawn.size(), 1u);
    const zpl::DotSize symbol = zpl::drawnDots(settings.singleConfig());
    const test::Scan scan =
        test::scan(onWhite(drawn[0].copy(0, 0, drawn[0].width(), static_cast<int>(symbol.height))),
                   ZXing::BarcodeFormat::DataMatrix);
    EXPECT_EQ(scan.symbologyIdentifier, "]d2");
    EXPECT_EQ(scan.bytes, std::string("0180614141123458") + "10AB-12\x1D" + "216789");
  }
}

// Native ZPL sets a caption in the printer's resident font, which has Latin-1 at most: a line
// with Greek, Han, Kana, Hangul or an emoji is sent as the PNG's dots instead, so the printer
// draws exactly the PNG's caption rather than empty boxes. A run's caption lines go as text into
// its stored format, so a native run with such a line is refused, naming the character.
TEST(ZplRenderer, NativeCaptionsBeyondThePrintersFontPrintThePngsDots) {
  for (const std::string caption : {"漢字かな 한글 カナ", "Ωμέγα αβγ", "😀 ok ☃"}) {
    SCOPED_TRACE(caption);
    const AppSettings settings = singleCode(Symbology::qrCode, caption, 300, 0.4, ZplMode::native);
    const std::string zpl = zplOf(settings);
    const std::vector<std::string> labels = zplLabels(zpl);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].find("^A0N"), std::string::npos);
    const std::int64_t width = *zplNumber(labels[0], "^PW");
    const std::int64_t height = *zplNumber(labels[0], "^LL");
    const std::vector<QImage> drawn = testing::renderZpl(zpl, width, height, 12);
    ASSERT_EQ(drawn.size(), 1u);
    const QImage png = pngContent(settings);
    ASSERT_EQ(png.width(), width);
    ASSERT_EQ(png.height(), height);
    const auto symbolHeight = static_cast<int>(zpl::drawnDots(settings.singleConfig()).height);
    int ink = 0;
    for (int y = symbolHeight; y < png.height(); ++y) {
      for (int x = 0; x < png.width(); ++x) {
        ink += dark(png.pixel(x, y)) ? 1 : 0;
        ASSERT_EQ(dark(drawn[0].pixel(x, y)), dark(png.pixel(x, y))) << x << "," << y;
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(test::scan(onWhite(drawn[0].copy(0, 0, drawn[0].width(), symbolHeight)),
                         ZXing::BarcodeFormat::QRCode)
                  .text,
              caption);
  }
  // A Latin-1 caption stays text in the printer's font.
  EXPECT_NE(zplOf(singleCode(Symbology::qrCode, "Zoë 5", 300, 0.4, ZplMode::native)).find("^A0N"),
            std::string::npos);
  AppSettings run = singleCode(Symbology::qrCode, "", 300, 0.4, ZplMode::native);
  run = run.copyWith({.mode = AppMode::twoDSerial, .batchPrefix = "漢字 "});
  try {
    zpl::nativeZpl(run);
    ADD_FAILURE() << "a native run sent a Han caption as text";
  } catch (const zpl::ZplError& e) {
    EXPECT_NE(std::string(e.what()).find("U+6F22"), std::string::npos) << e.what();
  }
}

TEST(ZplRenderer, NativeSerialRunDrawsEveryItemsPayload) {
  const AppSettings settings = AppSettings{}.copyWith(
      {.mode = AppMode::comboSerial, .dpi = 203.2, .xDimensionMm = 0.4, .batchCount = 3,
       .zplMode = ZplMode::native});
  const std::string zpl = zplOf(settings);
  const std::vector<std::string> labels = zplLabels(zpl);
  ASSERT_EQ(labels.size(), 4u);  // the stored format and three labels
  const std::vector<SerialLogRecord> log =
      serialLogRecords(settings, buildBatchFor(settings), std::nullopt);
  std::vector<QImage> drawn = testing::renderZpl(zpl, *zplNumber(labels[0], "^PW"),
                                                 *zplNumber(labels[0], "^LL"), 8);
  // A renderer may give the stored format a page of its own; it holds no symbol.
  if (drawn.size() == 4) drawn.erase(drawn.begin());
  ASSERT_EQ(drawn.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(test::scan(onWhite(drawn[i]), ZXing::BarcodeFormat::QRCode).text, *log[i].twoD);
    EXPECT_EQ(test::scan(onWhite(drawn[i]), ZXing::BarcodeFormat::Code128).symbologyIdentifier,
              "]C1");
  }
}

}  // namespace
}  // namespace kelm
