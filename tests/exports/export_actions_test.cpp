// The PNG path of the image commands, read back the way users meet it: the PNG decoded, its
// chunks read, the symbols scanned with zxing-cpp.
#include "exports/export_actions.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "models/caption.h"
#include "render/dots/dot_symbol.h"
#include "render/raster_limits.h"
#include "render/render_error.h"
#include "render/ruler_layout.h"
#include "support/dot_image.h"
#include "support/scan.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "support/png_pixels.h"
#include "support/temp_dir.h"
#include "symbols/encoder_error.h"

namespace kelm {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::decodeWithLibpng;
using testing::packedRgba;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// kCombo changes only the mode, so combo tests share the default data and resolution.
const AppSettings kDefault;
const AppSettings kCombo = kDefault.copyWith({.mode = AppMode::combo});
// The link the default data yields; every QR scan of the default data is compared with it.
const std::string kDigitalLink = "https://id.gs1.org/01/80614141123458/21/6789";

// What an export draws inside its rulers: the label a label printer prints. None when the
// workspace has nothing to draw.
std::optional<QImage> labelImage(const AppSettings& settings) {
  // labelScene gives none when there is nothing to draw, and labelImage passes that on.
  const std::optional<DotScene> scene = DotExports::labelScene(settings, MonoFont::open());
  if (!scene) return std::nullopt;
  return dotImage(*scene);
}
QImage printedImage(const AppSettings& settings) {
  // Meant only for settings that draw a label: the optional is dereferenced as it comes.
  return *labelImage(settings);
}
// Every dot of the "PNG" command's file.
QImage exportImage(const AppSettings& settings) {
  // exportScene adds caption and rulers to the label. Here the scene is taken as present.
  return dotImage(*DotExports::exportScene(settings, MonoFont::open()));
}

QImage decodePng(const Bytes& png) {
  // Qt's decoder, one of the two readers the exported pixels are checked with.
  return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

std::uint32_t bigEndian32(const unsigned char* p) {
  // PNG stores chunk lengths and pHYs values most significant byte first.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Pixels per metre on both axes and the unit byte of the pHYs chunk, or none without one.
struct Density {
  std::uint32_t x, y;
  int unit;
};
std::optional<Density> densityOf(const Bytes& png) {
  // Chunks start after the 8-byte signature, and each takes 12 bytes besides its data: length,
  // type and CRC. at advances by 12 + length until a 9-byte pHYs is found or fewer than 12 bytes
  // remain.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = bigEndian32(&png[at]);
    if (std::string(&png[at + 4], &png[at + 8]) == "pHYs" && length == 9) {
      const unsigned char* data = &png[at + 8];
      // pHYs data holds x and y pixels per unit, 4 bytes each, then the unit byte, where 1 means
      // metre.
      return Density{bigEndian32(data), bigEndian32(data + 4), data[8]};
    }
    at += 12 + length;
  }
  return std::nullopt;
}

// The image as the exports hand it out, before the rulers: the top-left part of the PNG.
QImage withoutRulers(const QImage& exported, double dpi) {
  // The rulers take a band of rulerBandDots(dpi) along the right and bottom edges, so the label is
  // the rectangle left at the origin.
  const int band = rulerBandDots(dpi);
  return exported.copy(0, 0, exported.width() - band, exported.height() - band);
}

QImage sameFormat(const QImage& image) {
  // Converting both sides to one format lets equality compare only the pixels.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// A PNG written by Qt's own encoder: the logos are read by Kelm's decoder, not Qt's.
Bytes smallPng(QColor colour = QColor(30, 120, 200)) {
  // Saved through Qt, so the bytes readLogo decodes come from a different encoder.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(bytes.begin(), bytes.end());
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  writeText(path, std::string(bytes.begin(), bytes.end()));
}

TEST(LoadLogo, DecodesPngAndJpeg) {
  TempDir dir;
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(200, 40, 40));
  // The same red picture is saved as both PNG and JPEG.
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "logo.png").string()), "PNG"));
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "logo.jpg").string()), "JPEG"));
  // The content decides, not the name.
  std::filesystem::copy_file(dir / "logo.png", dir / "logo.jpeg");

  for (const char* name : {"logo.png", "logo.jpg", "logo.jpeg"}) {
    const auto logo = ExportActions::readLogo((dir / name).string()).pixels;
    ASSERT_TRUE(logo) << name;
    EXPECT_EQ(logo->width, 40) << name;
    EXPECT_EQ(logo->height, 30) << name;
    // Offset 4 × (15 × 40 + 20) is row 15, column 20 of the RGBA rows, the centre of the 40 × 30
    // picture. The tolerance of 8 allows for JPEG loss.
    const std::uint8_t* centre = &logo->rgba[4 * (15 * 40 + 20)];
    EXPECT_NEAR(centre[0], 200, 8) << name;
    EXPECT_NEAR(centre[1], 40, 8) << name;
  }
}

// Builds a PNG whose header declares `width` × `height` pixels around a 1 × 1 image: cheap to
// store, ruinous to decode if the declared size were believed.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png = smallPng();
  // IHDR: length (4), type (4), width (4), height (4), … starting after the 8-byte signature.
  auto put32 = [&](std::size_t at, std::uint32_t value) {
    // Writes value high byte first into the four bytes from at.
    for (int i = 0; i < 4; ++i)
      png[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  };
  // Width and height sit at 16 and 20, after 8 signature bytes, 4 for the length and 4 for "IHDR".
  put32(16, width);
  put32(20, height);
  const std::uint32_t length = bigEndian32(&png[8]);
  // The CRC covers the type and data, 4 + length bytes from offset 12, and lies right after the
  // data at 16 + length (29 for a 13-byte IHDR). Recomputing it keeps the chunk consistent, so
  // only the declared size is wrong.
  put32(16 + length, static_cast<std::uint32_t>(crc32(0, &png[12], 4 + length)));
  return png;
}

// Logo files that decode to nothing: text, a cut-off PNG and one declaring 400 million pixels.
void writeBrokenLogos(const TempDir& dir) {
  writeText(dir / "text.png", "not an image at all");
  const Bytes whole = smallPng();
  // Dropping the last 20 bytes removes the 12-byte end chunk and cuts into the image data.
  writeBytes(dir / "truncated.png", Bytes(whole.begin(), whole.end() - 20));
  // 20000 × 20000 is 400 million pixels.
  writeBytes(dir / "bomb.png", pngDeclaring(20000, 20000));
}

TEST(LoadLogo, AnyFailureMeansNoLogo) {
  TempDir dir;
  writeBrokenLogos(dir);
  {
    // Sparse: larger than the limit without taking the disk space.
    std::ofstream big(dir / "huge.png", std::ios::binary);
    const Bytes head = smallPng();
    big.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
  }
  // resize_file extends the file to one byte past the limit; the added bytes read as zeros.
  std::filesystem::resize_file(dir / "huge.png", ExportActions::kMaxLogoFileBytes + 1);

  // No path, a missing file, damaged or oversized contents, the directory itself (dir / "") and an
  // empty path each give no pixels, without throwing.
  EXPECT_FALSE(ExportActions::readLogo(std::nullopt).pixels);
  for (const char* name : {"absent.png", "text.png", "truncated.png", "bomb.png", "huge.png", ""}) {
    EXPECT_FALSE(ExportActions::readLogo((dir / name).string()).pixels) << name;
  }
  EXPECT_FALSE(ExportActions::readLogo(std::string()).pixels);
}

TEST(RenderImage, SingleCodeWorkspacesRenderTheCodeWithItsPayloadAsCaption) {
  struct Case {
    AppMode mode;
    Symbology symbology;
    ZXing::BarcodeFormat format;
  };
  // Each single-code mode is paired with the symbology it draws and the format the scanner reads
  // it as.
  for (const Case& c :
       {Case{AppMode::twoD, Symbology::qrCode, ZXing::BarcodeFormat::QRCode},
        Case{AppMode::twoDSerial, Symbology::qrCode, ZXing::BarcodeFormat::QRCode},
        Case{AppMode::comboSerial, Symbology::qrCode, ZXing::BarcodeFormat::QRCode},
        Case{AppMode::oneDSerial, Symbology::code128, ZXing::BarcodeFormat::Code128}}) {
    const AppSettings settings = kDefault.copyWith(
        {.mode = c.mode,
         .oneDSymbology = Symbology::code128,
         .data = kDefault.data.copyWith({.sgtinFormat = SgtinFormat::epcTagUri})});
    const auto image = labelImage(settings);
    ASSERT_TRUE(image) << static_cast<int>(c.mode);
    std::string payload = *settings.data.resolve().payload;
    // Serial modes draw the batch's first item, so the payload to compare comes from the first log
    // record: its 2D text for QR, its 1D text for Code 128.
    if (isSerial(c.mode)) {
      // Not the sheet: the run's first item, as the log's first line states it.
      const SerialLogRecord first =
          serialLogRecords(settings, buildBatchFor(settings), std::nullopt).front();
      payload = c.format == ZXing::BarcodeFormat::QRCode ? *first.twoD : *first.oneD;
    } else {
      // One code, the data source's own payload, captioned with it.
      const EncodeConfig config = settings.singleConfig();
      EXPECT_EQ(config.symbology, c.symbology);
      // The image must equal a symbol drawn from the single-code config with the payload as its
      // human-readable caption, and nothing more.
      EXPECT_EQ(*image, dotImage(DotSymbol::scene(config, LabelCaption::hri(payload),
                                                  MonoFont::open())));
    }
    const auto read = test::scan(*image, c.format);
    ASSERT_TRUE(read.valid) << static_cast<int>(c.mode);
    EXPECT_EQ(read.text, payload);
  }
}

TEST(RenderImage, NothingToRender) {
  const AppSettings emptyText = kDefault.copyWith(
      {.data = kDefault.data.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  // Empty raw text gives neither a label nor a PNG, and throws nothing.
  EXPECT_FALSE(labelImage(emptyText));
  EXPECT_FALSE(ExportActions::pngExport(emptyText));
  // A combo GTIN with a wrong check digit (…459 where …458 checks) or an empty serial also leaves
  // nothing to draw, not an error.
  EXPECT_FALSE(labelImage(
      kCombo.copyWith({.data = kCombo.data.copyWith({.gtin = "80614141123459"})})));
  EXPECT_FALSE(
      labelImage(kCombo.copyWith({.data = kCombo.data.copyWith({.serial = ""})})));
}

TEST(RenderImage, ComboBuildsTheLabelFromTheSgtinFieldsWhateverTheSource) {
  // The combo label is built from the GTIN and serial fields, so emptying the raw text changes
  // nothing.
  const AppSettings text = kCombo.copyWith(
      {.data = kCombo.data.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  const auto fromText = labelImage(text);
  ASSERT_TRUE(fromText);
  EXPECT_EQ(*fromText, *labelImage(kCombo));
}

TEST(RenderImage, EncoderAndRenderErrorsPropagate) {
  const AppSettings ean = kDefault.copyWith(
      {.mode = AppMode::oneD,
       .oneDSymbology = Symbology::ean13,
       .data = kDefault.data.copyWith({.kind = DataSourceKind::rawText, .rawText = "12345"})});
  // Five digits cannot form an EAN-13, so the encoder's error reaches the caller. A zero or
  // negative dpi raises RenderError instead.
  EXPECT_THROW(labelImage(ean), EncoderError);
  EXPECT_THROW(labelImage(kDefault.copyWith({.dpi = 0.0})), RenderError);
  EXPECT_THROW(labelImage(kCombo.copyWith({.dpi = -300.0})), RenderError);
}

TEST(PngExport, TheDefaultComboLabelScansAsBothCodes) {
  const auto png = ExportActions::pngExport(kCombo);
  ASSERT_TRUE(png);
  // Cutting off the rulers at the default 300 DPI must leave exactly the label image.
  const QImage label = withoutRulers(decodePng(*png), 300);
  EXPECT_EQ(sameFormat(label), sameFormat(printedImage(kCombo)));

  const auto linear = test::scan(label, ZXing::BarcodeFormat::Code128);
  ASSERT_TRUE(linear.valid);
  // "]C1" is what Code 128 with a leading FNC1 reports, that is GS1-128. The bytes are (01) then
  // (21), with no parentheses and no separator, since (21) is last.
  EXPECT_EQ(linear.symbologyIdentifier, "]C1");
  EXPECT_EQ(linear.bytes, "0180614141123458216789");
  const auto matrix = test::scan(label, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(matrix.valid);
  EXPECT_EQ(matrix.text, kDigitalLink);
}

// The colour type byte of a PNG's header.
int colourTypeOf(const Bytes& png) {
  // After 8 signature bytes, 8 of chunk head, 4 of width and 4 of height, byte 24 is the bit depth
  // and byte 25 the colour type. Both readers give −1 when the file is shorter.
  return png.size() > 25 ? png[25] : -1;
}

int bitDepthOf(const Bytes& png) {
  return png.size() > 24 ? png[24] : -1;
}

bool onlyBlackAndWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb dot = image.pixel(x, y);
      // Any other value, grey included, means the image is not purely black and white.
      if (dot != qRgb(0, 0, 0) && dot != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

// The export paints symbol, caption and rulers as one scene, band by band into the encoder, and
// writes 1-bit black and white unless a logo brings colour (a grey logo is thresholded too); any
// reader must see exactly the scene's image, which is the rendered image with the rulers added
// around it.
TEST(PngExport, DecodedPixelsEqualTheRenderedImageWithItsRulers) {
  TempDir dir;
  QImage colour(12, 9, QImage::Format_RGB32);
  colour.fill(QColor(200, 30, 30));
  colour.setPixel(3, 4, qRgb(20, 160, 90));
  QImage grey(12, 9, QImage::Format_RGB32);
  grey.fill(QColor(90, 90, 90));
  grey.setPixel(3, 4, qRgb(200, 200, 200));
  const std::string colourLogo = (dir / "colour.png").string();
  const std::string greyLogo = (dir / "grey.png").string();
  ASSERT_TRUE(colour.save(QString::fromStdString(colourLogo), "PNG"));
  ASSERT_TRUE(grey.save(QString::fromStdString(greyLogo), "PNG"));
  // Wraps text as a raw-text data source, the rest of the input left at its defaults.
  const auto raw = [](const std::string& text) {
    return DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText, .rawText = text});
  };
  struct Case {
    const char* name;
    AppSettings settings;
    int colourType;  // 0 grey, 2 RGB
  };
  // Colour type 2 appears only for a coloured logo drawn at a size. A grey logo is thresholded and
  // a logo with no size is left out, so both stay grey.
  const Case cases[] = {
      {"default QR", kDefault, 0},
      {"default QR at 1200 DPI", kDefault.copyWith({.dpi = 1200.0}), 0},
      {"combo, stacked", kCombo, 0},
      {"combo, side by side", kCombo.copyWith({.arrangement = LabelArrangement::sideBySide}), 0},
      {"EAN-13",
       kDefault.copyWith({.mode = AppMode::oneD,
                          .oneDSymbology = Symbology::ean13,
                          .data = raw("4006381333931")}),
       0},
      {"Code 39 at 203 DPI",
       kDefault.copyWith({.mode = AppMode::oneD,
                          .oneDSymbology = Symbology::code39,
                          .data = raw("KELM-42"),
                          .dpi = 203.0}),
       0},
      {"Data Matrix with a grey logo",
       kDefault.copyWith(
           {.twoDSymbology = Symbology::dataMatrix, .logoSideMm = 4.3, .logoImagePath = greyLogo}),
       0},
      {"QR with a grey logo", kDefault.copyWith({.logoSideMm = 5.1, .logoImagePath = greyLogo}), 0},
      {"QR with a colour logo", kDefault.copyWith({.logoSideMm = 5.1, .logoImagePath = colourLogo}),
       2},
      {"combo with a colour logo",
       kCombo.copyWith({.logoSideMm = 5.1, .logoImagePath = colourLogo}), 2},
      {"colour logo at no size", kDefault.copyWith({.logoImagePath = colourLogo}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto png = ExportActions::pngExport(c.settings);
    ASSERT_TRUE(png);
    EXPECT_EQ(colourTypeOf(*png), c.colourType);
    // Grey exports are 1 bit deep, colour ones 8 bits per channel.
    EXPECT_EQ(bitDepthOf(*png), c.colourType == 0 ? 1 : 8);
    const QImage painted = exportImage(c.settings);
    EXPECT_EQ(onlyBlackAndWhite(painted), c.colourType == 0);
    const Bytes expected = packedRgba(painted);
    int width = 0;
    int height = 0;
    // libpng and Qt must both decode to exactly the painted RGBA bytes.
    EXPECT_TRUE(decodeWithLibpng(*png, width, height) == expected) << "libpng";
    EXPECT_TRUE(packedRgba(decodePng(*png)) == expected) << "Qt";
    // The rulers lie around the rendered image, which is left as it is.
    const QImage rendered = printedImage(c.settings);
    EXPECT_EQ(sameFormat(painted.copy(rendered.rect())), sameFormat(rendered));
    // One band is added to each dimension, the right and the bottom.
    EXPECT_EQ(painted.width() - rendered.width(), rulerBandDots(c.settings.dpi));
    EXPECT_EQ(painted.height() - rendered.height(), rulerBandDots(c.settings.dpi));
  }
}

TEST(PngExport, AColourLogoKeepsItsColours) {
  TempDir dir;
  QImage logo(4, 4, QImage::Format_RGB32);
  logo.fill(QColor(0, 0, 255));
  logo.setPixel(3, 3, qRgb(255, 0, 0));
  const std::string path = (dir / "logo.png").string();
  ASSERT_TRUE(logo.save(QString::fromStdString(path), "PNG"));
  // A 24-dot logo square centred in the 246-dot default QR: dots 111 to 134, 6 dots a logo pixel.
  const AppSettings settings =
      kDefault.copyWith({.logoSideMm = 24.0 / 300 * 25.4, .logoImagePath = path});
  const auto png = ExportActions::pngExport(settings);
  ASSERT_TRUE(png);
  EXPECT_EQ(colourTypeOf(*png), 2);
  const QImage exported = decodePng(*png);
  EXPECT_EQ(exported.pixel(111, 111), qRgb(0, 0, 255));
  EXPECT_EQ(exported.pixel(120, 120), qRgb(0, 0, 255));
  // (133 − 111) / 6 = 3 lands in logo pixel 3, the red one, while (120 − 111) / 6 = 1 lands in a
  // blue one.
  EXPECT_EQ(exported.pixel(133, 133), qRgb(255, 0, 0));
  // The code around it is still black and white: the top-left finder's outer ring starts at 24.
  EXPECT_EQ(exported.pixel(26, 26), qRgb(0, 0, 0));
  // Dot 5 lies in the quiet zone before the finder, so it is white.
  EXPECT_EQ(exported.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(PngExport, CarriesRulersAndTheResolution) {
  for (const double dpi : {300.0, 600.0}) {
    const AppSettings settings = kDefault.copyWith({.dpi = dpi});
    const QImage symbol = printedImage(settings);
    const auto png = ExportActions::pngExport(settings);
    ASSERT_TRUE(png);
    const QImage exported = decodePng(*png);
    const int band = rulerBandDots(dpi);
    // The band adds to the width and the height once each.
    EXPECT_EQ(exported.size(), symbol.size() + QSize(band, band));
    EXPECT_EQ(sameFormat(withoutRulers(exported, dpi)), sameFormat(symbol));
    const auto density = densityOf(*png);
    ASSERT_TRUE(density);
    EXPECT_EQ(density->unit, 1);
    // pHYs counts pixels per metre: 300 / 0.0254 ≈ 11811.02 and 600 / 0.0254 ≈ 23622.05, giving
    // the whole numbers expected.
    EXPECT_EQ(density->x, dpi == 300 ? 11811u : 23622u);
    EXPECT_EQ(density->y, density->x);
  }
}

TEST(ExportPngTo, WritesExactlyTheExportBytesAndTheSymbolScans) {
  TempDir dir;
  const auto path = dir / "code";  // used as given: no extension is added
  writeText(path, "an older file");
  // The older content is replaced, and the directory afterwards holds only this file.
  ASSERT_TRUE(ExportActions::exportPngTo(kDefault, path));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"code"});
  const std::string written = readText(path);
  const Bytes expected = *ExportActions::pngExport(kDefault);
  // The file holds exactly what pngExport returns for the same settings.
  EXPECT_EQ(written, std::string(expected.begin(), expected.end()));

  const Bytes bytes(written.begin(), written.end());
  const auto read = test::scan(withoutRulers(decodePng(bytes), 300), ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(read.valid);
  EXPECT_EQ(read.text, kDigitalLink);
}

TEST(ExportPngTo, NothingToExportOrAFailedRenderLeavesTheFileAlone) {
  TempDir dir;
  const auto path = dir / "code.png";
  writeText(path, "keep me");
  const AppSettings emptyText = kDefault.copyWith(
      {.data = kDefault.data.copyWith({.kind = DataSourceKind::rawText, .rawText = ""})});
  // Nothing to export returns false, and a failed render throws RenderError. Neither one touches
  // the existing file or leaves another in the directory.
  EXPECT_FALSE(ExportActions::exportPngTo(emptyText, path));
  EXPECT_THROW(ExportActions::exportPngTo(kDefault.copyWith({.dpi = 0.0}), path), RenderError);
  EXPECT_EQ(readText(path), "keep me");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"code.png"});

  EXPECT_FALSE(ExportActions::exportPngTo(emptyText, dir / "new.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.png"));
  // A missing parent directory is reported as FileWriteError and is not created.
  EXPECT_THROW(ExportActions::exportPngTo(kDefault, dir / "missing" / "code.png"), FileWriteError);
}

TEST(ExportPngTo, ALogoThatIsGoneExportsWithoutIt) {
  TempDir dir;
  const auto logoPath = dir / "logo.png";
  writeBytes(logoPath, smallPng(QColor(220, 0, 0)));
  const AppSettings withLogo =
      kDefault.copyWith({.logoSideMm = 5.0, .logoImagePath = logoPath.string()});
  const AppSettings noLogo = kDefault.copyWith({.logoSideMm = 5.0});
  const auto drawn = labelImage(withLogo);
  ASSERT_TRUE(drawn);
  // The comparison uses the same logo size with no path, so any difference is the logo itself.
  EXPECT_NE(*drawn, *labelImage(noLogo));  // the logo is really drawn

  // With the logo file deleted, the export still succeeds and matches the logo-less export byte
  // for byte.
  std::filesystem::remove(logoPath);
  ASSERT_TRUE(ExportActions::exportPngTo(withLogo, dir / "code.png"));
  const Bytes expected = *ExportActions::pngExport(noLogo);
  EXPECT_EQ(readText(dir / "code.png"), std::string(expected.begin(), expected.end()));
}

TEST(ExportPngTo, TheComboLabelCarriesTheLogoAndStillScans) {
  TempDir dir;
  writeBytes(dir / "logo.png", smallPng(QColor(220, 0, 0)));
  const AppSettings settings =
      kCombo.copyWith({.logoSideMm = 4.0, .logoImagePath = (dir / "logo.png").string()});
  const auto label = labelImage(settings);
  ASSERT_TRUE(label);
  // Some pure red lies inside the label: the logo made it onto the 2D symbol.
  bool red = false;
  // Stops at the first pixel of exactly the logo's colour.
  for (int y = 0; y < label->height() && !red; ++y) {
    for (int x = 0; x < label->width() && !red; ++x)
      red = label->pixel(x, y) == qRgb(220, 0, 0);
  }
  EXPECT_TRUE(red);
  // The logo over the QR must not stop the scanner from reading the link.
  const auto matrix = test::scan(*label, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(matrix.valid);
  EXPECT_EQ(matrix.text, kDigitalLink);
}

TEST(PngExport, TheFinalSizeIsRefusedBeforeAnythingIsDrawn) {
  // 17000 DPI: the symbol alone fits the limits, the symbol with caption and rulers does not.
  const AppSettings fine = kDefault.copyWith({.dpi = 17000.0});
  const auto planned = labelImage(fine);
  ASSERT_TRUE(planned);
  EXPECT_LT(planned->width(), kMaxRasterSideDots);
  try {
    // The refusal must come from the planned size, before any drawing. Its width and height are
    // the label's plus one ruler band each.
    ExportActions::pngExport(fine);
    FAIL() << "exported";
  } catch (const RasterTooLargeError& e) {
    const int band = rulerBandDots(17000.0);
    EXPECT_EQ(e.widthPx(), planned->width() + band);
    EXPECT_EQ(e.heightPx(), planned->height() + band);
  }
}

TEST(ReadLogo, SaysWhyThereIsNoLogo) {
  TempDir dir;
  writeBrokenLogos(dir);
  std::filesystem::create_directory(dir / "folder");
  // Each reason must appear in problem together with the file's name. The 20000 × 20000 file
  // reports its declared size against the 64-million-pixel limit.
  const std::pair<std::string, std::string> cases[] = {
      {"absent.png", "No such file or directory"},
      {"folder", "it is a directory"},
      {"text.png", "is not a PNG or JPEG image, or is damaged"},
      {"truncated.png", "is not a readable PNG image"},
      {"bomb.png", "declares 20000 × 20000 pixels, more than 64 million"},
  };
  for (const auto& [name, why] : cases) {
    const LogoImage logo = ExportActions::readLogo((dir / name).string());
    EXPECT_FALSE(logo.pixels) << name;
    ASSERT_TRUE(logo.problem) << name;
    EXPECT_NE(logo.problem->find(why), std::string::npos) << *logo.problem;
    EXPECT_NE(logo.problem->find(name), std::string::npos) << *logo.problem;
  }
  const LogoImage none = ExportActions::readLogo(std::nullopt);
  // Having no path at all is no problem: the result holds neither pixels nor a message.
  EXPECT_FALSE(none.pixels || none.problem);
}

TEST(ReadLogo, LargeLogosWithinTheStatedLimitAreDecoded) {
  // 6000 × 6000 is 36 Mpx, within the 64 Mpx limit.
  TempDir dir;
  // Filled with index 0, the one colour in its table. save picks PNG or JPEG from each file's
  // suffix.
  QImage big(6000, 6000, QImage::Format_Indexed8);
  big.setColorTable({qRgb(200, 40, 40)});
  big.fill(0);
  for (const char* name : {"big.png", "big.jpg"}) {
    ASSERT_TRUE(big.save(QString::fromStdString((dir / name).string())));
    const LogoImage logo = ExportActions::readLogo((dir / name).string());
    // On failure, the reported problem is shown.
    ASSERT_TRUE(logo.pixels) << name << ": " << logo.problem.value_or("");
    EXPECT_EQ(logo.pixels->width, 6000);
    EXPECT_EQ(logo.pixels->height, 6000);
  }
}

}  // namespace
}  // namespace kelm
