// The PNG bytes of a dot scene are read back three ways: chunk by chunk (layout, CRCs, IHDR,
// pHYs), inflated (one filter byte per row), and decoded by libpng and by Qt, against the dots a
// dot-by-dot model says the scene holds.
#include "formats/png/dot_png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/png/png_stream.h"
#include "render/dots/dot_symbol.h"
#include "render/dots/mono_font.h"
#include "render/logo_pixels.h"
#include "render/render_error.h"
#include "support/dot_image.h"
#include "support/png_pixels.h"
#include "support/scan.h"

namespace kelm {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::decodeWithLibpng;
using testing::packedRgba;

struct Chunk {
  std::string type;
  Bytes data;
};

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Splits a PNG into its chunks, failing the test on a bad signature, length or CRC.
std::vector<Chunk> chunksOf(const Bytes& png) {
  // The eight bytes every PNG starts with; a mismatch fails the test and returns no chunks, so the
  // checks that follow see an empty list.
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<Chunk> chunks;
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return chunks;
  }
  std::size_t at = 8;
  // Each chunk is framed by 12 bytes: a 4-byte length, a 4-byte type, the data, then a 4-byte CRC.
  // The walk stops once fewer than 12 bytes remain.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = bigEndian32(&png[at]);
    // A length running past the end stops the walk without reading out of bounds; the check after
    // the loop then reports the bytes left over.
    if (at + 12 + length > png.size()) break;
    const unsigned char* typeAndData = &png[at + 4];
    // The CRC covers the type and the data but not the length, so it is computed from the type's
    // first byte over 4 + length bytes.
    const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
    EXPECT_EQ(crc, bigEndian32(typeAndData + 4 + length)) << "CRC of chunk at " << at;
    chunks.push_back({std::string(typeAndData, typeAndData + 4),
                      Bytes(typeAndData + 4, typeAndData + 4 + length)});
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
  return chunks;
}

// Chunk types in order, a run of IDAT chunks counted once: libpng splits large image data.
std::vector<std::string> layoutOf(const std::vector<Chunk>& chunks) {
  std::vector<std::string> layout;
  for (const Chunk& chunk : chunks) {
    // Only an IDAT that directly follows another IDAT is skipped, so image data split by some
    // other chunk would still show as two entries in the layout.
    if (chunk.type == "IDAT" && !layout.empty() && layout.back() == "IDAT") continue;
    layout.push_back(chunk.type);
  }
  return layout;
}

// Returns the first chunk of the type, or nullptr when there is none.
const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
  for (const Chunk& chunk : chunks) {
    if (chunk.type == type) return &chunk;
  }
  return nullptr;
}

// The IDAT payloads are joined in file order, because the one zlib stream of the image may be cut
// across several chunks.
Bytes inflateImageData(const std::vector<Chunk>& chunks) {
  Bytes compressed;
  for (const Chunk& chunk : chunks) {
    if (chunk.type == "IDAT")
      compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
  }
  z_stream stream{};
  EXPECT_EQ(inflateInit(&stream), Z_OK);
  stream.next_in = compressed.data();
  stream.avail_in = static_cast<uInt>(compressed.size());
  Bytes raw;
  unsigned char buffer[65536];
  int status = Z_OK;
  // Inflates into a 64 KiB buffer, keeping what each round wrote, until the status leaves Z_OK:
  // Z_STREAM_END when the stream is whole, or an error code, which the check below then reports.
  while (status == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    raw.insert(raw.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
  }
  EXPECT_EQ(status, Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u) << "data after the end of the zlib stream";
  inflateEnd(&stream);
  return raw;
}

using DotModel = std::function<bool(int x, int y)>;

// Mostly white with black blocks, like a symbol: the model's dots painted one by one.
bool symbolLike(int x, int y) {
  // Dots come in 6 × 6 blocks, and block (bx, by) is black when 7·bx + 3·by is a multiple of 5.
  // For example, block (0, 0) is black and block (1, 0) is white, since 7 leaves 2 mod 5; about
  // one block in five is black.
  return ((x / 6) * 7 + (y / 6) * 3) % 5 == 0;
}

DotScene sceneOf(int width, int height, const DotModel& black) {
  DotScene scene(width, height);
  // The model is captured by value, so the callback keeps its own copy of the function object. It
  // fills one 1 × 1 rect per black dot, only within the band's visible rows and columns.
  scene.add({0, 0, width, height}, std::nullopt, [black](DotBand& band) {
    const DotRect visible = band.visible();
    for (int y = visible.top; y < visible.bottom; ++y) {
      for (int x = visible.left; x < visible.right; ++x) {
        if (black(x, y)) band.fill({x, y, x + 1, y + 1});
      }
    }
  });
  return scene;
}

// The model as an image: black and white dots with the colour pixels (alpha above 0) over them.
QImage modelImage(int width, int height, const DotModel& black,
                  const std::function<QRgb(int x, int y)>& colour = {}) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A colour with alpha above 0 is shown fully opaque over the dot. Alpha 0, or no colour
      // function at all, leaves the model's black or white.
      const QRgb over = colour ? colour(x, y) : 0;
      image.setPixel(x, y,
                     qAlpha(over) ? (over | 0xFF000000u)
                                  : (black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255)));
    }
  }
  return image;
}

// A colour patch of `box` whose pixels `colour` gives.
void addColour(DotScene& scene, DotRect box, const std::function<QRgb(int x, int y)>& colour) {
  // Pixels are stored row by row, top to bottom and left to right, one per dot of the box.
  auto pixels = std::make_shared<std::vector<std::uint32_t>>();
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      pixels->push_back(colour(x, y));
  scene.addColour({box, box, pixels});
}

const std::shared_ptr<const MonoFont>& font() {
  // The font is opened once and shared by every test in this file.
  static const std::shared_ptr<const MonoFont> face = MonoFont::open();
  return face;
}

LogoPixels filledLogo(QColor colour) {
  // A 4 × 4 logo of a single colour. Its flag is set only when the colour's alpha is 255, and the
  // loop appends the 16 RGBA pixels.
  LogoPixels logo{4, 4, {}, colour.alpha() == 255};
  for (int i = 0; i < 16; ++i) {
    logo.rgba.insert(
        logo.rgba.end(),
        {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
         static_cast<std::uint8_t>(colour.blue()), static_cast<std::uint8_t>(colour.alpha())});
  }
  return logo;
}

TEST(PngPixelsPerMetre, IsTheResolutionAsGivenInDotsPerMetre) {
  struct Case {
    double dpi;
    std::uint32_t perMetre;
  };
  // These values are rounded to the nearest dot per metre. For example, 300 / 0.0254 = 11811.02
  // gives 11811; 299.6 gives 11795.28, so 11795; 0.5 gives 19.69, so 20; and 203.2 gives exactly
  // 8000.
  const Case cases[] = {{300, 11811}, {600, 23622},  {299.6, 11795}, {300.4, 11827}, {72, 2835},
                        {203, 7992},  {203.2, 8000}, {1200, 47244},  {406.4, 16000}, {0.5, 20}};
  for (const Case& c : cases)
    EXPECT_EQ(pngPixelsPerMetre(c.dpi), c.perMetre) << c.dpi;
}

TEST(PngPixelsPerMetre, RejectsResolutionsThatCannotBeRecorded) {
  // 0.01 DPI rounds to 0 dots per metre. 1e9 DPI is about 3.9e10 per metre, beyond a 32-bit field.
  // The other values are zero, negative or not finite.
  const double bad[] = {0, -300, 0.01, std::nan(""), std::numeric_limits<double>::infinity(), 1e9};
  for (double dpi : bad)
    EXPECT_THROW(pngPixelsPerMetre(dpi), RenderError) << dpi;
}

TEST(DotPng, ChunksAreIhdrPhysIdatIendWithTheResolution) {
  struct Case {
    std::optional<double> dpi;
    std::optional<std::uint32_t> perMetre;
  };
  const Case cases[] = {
      {300.0, 11811}, {600.0, 23622}, {203.2, 8000}, {std::nullopt, std::nullopt}};
  const DotScene scene = sceneOf(246, 246, symbolLike);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi ? std::to_string(*c.dpi) : "no dpi");
    const std::vector<Chunk> chunks = chunksOf(encodePng(scene, c.dpi));
    if (c.perMetre) {
      EXPECT_EQ(layoutOf(chunks), (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
      const Chunk* phys = findChunk(chunks, "pHYs");
      ASSERT_NE(phys, nullptr);
      // pHYs holds 9 bytes: dots per unit across, dots per unit down, then a unit byte.
      ASSERT_EQ(phys->data.size(), 9u);
      EXPECT_EQ(bigEndian32(&phys->data[0]), *c.perMetre);
      EXPECT_EQ(bigEndian32(&phys->data[4]), *c.perMetre);
      EXPECT_EQ(phys->data[8], 1) << "unit is the metre";
    } else {
      EXPECT_EQ(layoutOf(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
  }
}

// Each case gives the IHDR bit depth and colour type it expects, and the bits one dot takes in a
// row, which is used for the stride.
struct ColourCase {
  const char* name;
  DotScene scene;
  int bitDepth;
  int colourType;
  int bitsPerDot;
};

std::vector<ColourCase> colourCases() {
  DotScene oneColourDot = sceneOf(246, 246, symbolLike);
  // A single colour dot in the last corner is enough to make the whole file RGB.
  addColour(oneColourDot, {245, 245, 246, 246}, [](int, int) { return qRgb(0, 0, 255); });
  DotScene invisibleColour = sceneOf(40, 30, symbolLike);
  addColour(invisibleColour, {0, 0, 4, 4}, [](int, int) { return qRgba(0, 0, 255, 0); });
  const EncodeConfig qr{.data = "https://id.gs1.org/01/80614141123458/21/6789", .logoSideMm = 5};
  const LogoPixels grey = filledLogo(QColor(60, 60, 60));
  const LogoPixels red = filledLogo(QColor(200, 30, 30));
  std::vector<ColourCase> cases;
  cases.push_back({"black and white", sceneOf(246, 246, symbolLike), 1, 0, 1});
  cases.push_back({"a width that is no whole byte", sceneOf(13, 7, symbolLike), 1, 0, 1});
  cases.push_back({"one colour dot", std::move(oneColourDot), 8, 2, 24});
  // A patch is colour however its pixels look: it is what the scene says it shows.
  cases.push_back({"a transparent colour patch", std::move(invisibleColour), 8, 2, 24});
  // The grey logo stays 1-bit, while the red one turns the same QR scene into RGB.
  cases.push_back({"a grey logo", DotSymbol::scene(qr, std::nullopt, font(), 0, &grey), 1, 0, 1});
  cases.push_back({"a colour logo", DotSymbol::scene(qr, std::nullopt, font(), 0, &red), 8, 2, 24});
  return cases;
}

// Bi-level scenes are 1-bit grey, with the Up filter on every row; a scene with colour is 8-bit
// RGB.
TEST(DotPng, ColourTypeFollowsTheScene) {
  for (const ColourCase& c : colourCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<Chunk> chunks = chunksOf(encodePng(c.scene, 300.0));
    EXPECT_EQ(layoutOf(chunks), (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
    ASSERT_FALSE(chunks.empty());
    // IHDR comes first and holds 13 bytes: width, height, bit depth, colour type, compression,
    // filter method and interlace.
    const Bytes& ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(bigEndian32(&ihdr[0]), static_cast<std::uint32_t>(c.scene.width()));
    EXPECT_EQ(bigEndian32(&ihdr[4]), static_cast<std::uint32_t>(c.scene.height()));
    EXPECT_EQ(ihdr[8], c.bitDepth) << "bit depth";
    EXPECT_EQ(ihdr[9], c.colourType) << "colour type";
    EXPECT_EQ(ihdr[10], 0) << "compression";
    EXPECT_EQ(ihdr[11], 0) << "filter method";
    EXPECT_EQ(ihdr[12], 0) << "interlace";

    const Bytes raw = inflateImageData(chunks);
    // The stride is one filter byte plus the packed row. For example, 13 dots at 1 bit take 1 +
    // (13 + 7) / 8 = 3 bytes, and 246 dots at 24 bits take 1 + 738 = 739 bytes.
    const std::size_t stride =
        1 +
        (static_cast<std::size_t>(c.bitsPerDot) * static_cast<std::size_t>(c.scene.width()) + 7) /
            8;
    ASSERT_EQ(raw.size(), stride * static_cast<std::size_t>(c.scene.height()));
    int upRows = 0;
    for (int y = 0; y < c.scene.height(); ++y)
      upRows += raw[static_cast<std::size_t>(y) * stride] == 2;
    EXPECT_EQ(upRows, c.scene.height());
  }
}

TEST(DotPng, ABlackAndWhiteExportIsSmallerThanItsDots) {
  // 246 × 246 dots are 7.6 kB packed a bit each; runs of modules compress far below that.
  const Bytes png = encodePng(sceneOf(246, 246, symbolLike), 300.0);
  // 31 bytes a row times 246 rows is 7626 bytes; the file has to come in under half of that, 3813
  // bytes.
  EXPECT_LT(png.size(), 246u * 31u / 2u);
}

// zlib's smallest stream for `raw` over its three strategies at level 9: an independent measure
// of what the filtered rows can be packed into.
std::size_t zlibBestSize(const Bytes& raw) {
  std::size_t best = std::numeric_limits<std::size_t>::max();
  for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE}) {
    // compressBound sizes the output so that one Z_FINISH call ends the stream. Level 9, a 15-bit
    // window and memLevel 9 are zlib's strongest settings.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, strategy), Z_OK);
    stream.next_in = const_cast<unsigned char*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // total_out counts every byte deflate produced for this strategy.
    best = std::min<std::size_t>(best, stream.total_out);
    deflateEnd(&stream);
  }
  return best;
}

std::size_t imageDataSize(const std::vector<Chunk>& chunks) {
  std::size_t size = 0;
  // Only image data is measured; IHDR, pHYs, IEND and the chunk framing are left out.
  for (const Chunk& chunk : chunks) size += chunk.type == "IDAT" ? chunk.data.size() : 0;
  return size;
}

// Labels as exported, from a small one held whole to a large one streamed: every PNG's image
// data is within 15 % of zlib's best on the very same rows.
TEST(DotPng, ImageDataIsNearZlibsBestOnTheSameRows) {
  const std::string link = "https://id.gs1.org/01/80614141123458/21/6789";
  std::string long_text;
  while (long_text.size() < 1200) long_text += link + "/";
  const LogoPixels red = filledLogo(QColor(200, 30, 30));
  struct Case {
    const char* name;
    EncodeConfig config;
    std::string caption;
    const LogoPixels* logo;
  };
  const Case cases[] = {
      {"default QR at 300 DPI", {.data = link, .dpi = 300}, link, nullptr},
      {"Data Matrix at 600 DPI", {.symbology = Symbology::dataMatrix, .data = link, .dpi = 600},
       link, nullptr},
      {"a long caption at 300 DPI", {.data = long_text, .dpi = 300}, long_text, nullptr},
      {"QR at 1200 DPI, streamed", {.data = long_text, .dpi = 1200}, long_text, nullptr},
      {"Code 128 at 1200 DPI, streamed",
       {.symbology = Symbology::code128, .data = "KELM-0001234567", .dpi = 1200}, "", nullptr},
      {"a colour logo", {.data = link, .dpi = 600, .logoSideMm = 5}, link, &red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty caption string means the label has no caption.
    const std::optional<LabelCaption> caption =
        c.caption.empty() ? std::nullopt : std::optional(LabelCaption{c.caption, ""});
    const DotScene scene = DotSymbol::scene(c.config, caption, font(), 0, c.logo);
    const std::vector<Chunk> chunks = chunksOf(encodePng(scene, c.config.dpi));
    const std::size_t best = zlibBestSize(inflateImageData(chunks));
    // The 15 % allowance is measured against the smallest of the three zlib strategies run on the
    // same inflated rows.
    EXPECT_LE(static_cast<double>(imageDataSize(chunks)), 1.15 * static_cast<double>(best))
        << imageDataSize(chunks) << " bytes where zlib's best is " << best;
  }
}

TEST(DotPng, DecodesToTheModelsDots) {
  const auto checker = [](int x, int y) { return (x + y) % 2 == 0; };
  const auto edges = [](int x, int y) { return x == 0 || y == 0 || x % 8 == 7; };
  const auto colour = [](int x, int y) {
    // Every third pixel along each diagonal has alpha 0, so the model's dots show through inside
    // the colour box.
    return (x + y) % 3 ? qRgb(x * 37 % 256, y * 11 % 256, 99) : qRgba(0, 0, 0, 0);
  };
  struct Case {
    const char* name;
    int width;
    int height;
    DotModel black;
    std::function<QRgb(int, int)> colour;
    DotRect colourBox;
  };
  const Case cases[] = {
      {"symbol-like over many bands", 246, 700, symbolLike, {}, {}},
      {"checker, no whole byte a row", 61, 45, checker, {}, {}},
      {"edges of each byte", 64, 9, edges, {}, {}},
      {"one dot", 1, 1, checker, {}, {}},
      {"one column", 1, 9, checker, {}, {}},
      {"one row", 9, 1, checker, {}, {}},
      {"colour over part of the dots", 61, 300, symbolLike, colour, {10, 5, 50, 290}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DotScene scene = sceneOf(c.width, c.height, c.black);
    std::function<QRgb(int, int)> shown;
    if (c.colour) {
      addColour(scene, c.colourBox, c.colour);
      // Outside the box it returns 0, whose alpha of 0 leaves modelImage to draw black and white
      // dots there.
      shown = [&c](int x, int y) {
        const DotRect& box = c.colourBox;
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom ? c.colour(x, y)
                                                                                : 0u;
      };
    }
    const QImage expected = modelImage(c.width, c.height, c.black, shown);
    const Bytes png = encodePng(scene, 300.0);
    int width = 0;
    int height = 0;
    const Bytes decoded = decodeWithLibpng(png, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // libpng's decoding and the model are compared byte for byte as packed RGBA.
    EXPECT_TRUE(decoded == packedRgba(expected));
    // The test's own picture of a scene agrees with the file.
    EXPECT_TRUE(packedRgba(dotImage(scene)) == packedRgba(expected));

    const QImage viaQt = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    EXPECT_TRUE(packedRgba(viaQt) == packedRgba(expected));
    // 11811 dots per metre is the 300 DPI passed to the encoder.
    EXPECT_EQ(viaQt.dotsPerMeterX(), 11811);
  }
}

// A grey logo prints as dots and keeps the file 1-bit; a colour logo makes it RGB, its own
// colours on the logo's dots and the symbol still black and white around it.
TEST(DotPng, ALogoIsKeptInColourOnlyWhenItHasColour) {
  const EncodeConfig qr{.data = "https://id.gs1.org/01/80614141123458/21/6789",
                        .logoSideMm = 24.0 / 300 * 25.4};  // the square is dots 111 to 134
  for (const QColor colour :
       {QColor(200, 30, 30), QColor(20, 40, 160), QColor(60, 60, 60), QColor(230, 230, 230)}) {
    SCOPED_TRACE(colour.name().toStdString());
    const LogoPixels logo = filledLogo(colour);
    const Bytes png = encodePng(DotSymbol::scene(qr, std::nullopt, font(), 0, &logo), 300.0);
    const bool grey = colour.red() == colour.green() && colour.green() == colour.blue();
    // The signature's 8 bytes, IHDR's length and type (8 more) and the width and height (8 more)
    // put the bit depth at byte 24 and the colour type at byte 25.
    EXPECT_EQ(png[24], grey ? 1 : 8) << "bit depth";
    EXPECT_EQ(png[25], grey ? 0 : 2) << "colour type";
    int width = 0;
    int height = 0;
    const Bytes rgba = decodeWithLibpng(png, width, height);
    ASSERT_EQ(width, 246);
    const auto pixel = [&](int x, int y) {
      const unsigned char* p = &rgba[4 * (static_cast<std::size_t>(y) * width + x)];
      return qRgba(p[0], p[1], p[2], p[3]);
    };
    // A grey logo prints black when its grey level is below 128, otherwise white. For example, 60
    // prints black and 230 prints white.
    const QRgb printed = qGray(colour.rgb()) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    for (int y = 111; y < 135; ++y)
      for (int x = 111; x < 135; ++x)
        ASSERT_EQ(pixel(x, y), grey ? printed : colour.rgb()) << x << "," << y;
    // A scanner reads the file as libpng decodes it.
    const ZXing::ImageView view(rgba.data(), width, height, ZXing::ImageFormat::RGBX);
    const ZXing::Result read = ZXing::ReadBarcode(
        view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.text(), qr.data);
    // The module of margin is white, and everything else black or white.
    EXPECT_EQ(pixel(108, 123), qRgb(255, 255, 255));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (x >= 111 && x < 135 && y >= 111 && y < 135) continue;
        ASSERT_TRUE(pixel(x, y) == qRgb(0, 0, 0) || pixel(x, y) == qRgb(255, 255, 255))
            << x << "," << y;
      }
    }
  }
}

const unsigned char* whiteRow(void*, std::uint32_t) {
  // One all-white 1-bit row, wide enough for 1000001 dots packed eight to a byte.
  static const std::vector<unsigned char> row(1000001 / 8 + 1, 0xFF);
  return row.data();
}

const unsigned char* noRow(void*, std::uint32_t y) {
  static const std::vector<unsigned char> row(8, 0xFF);
  // Rows 0 to 4 are given; from row 5 on there is no row, so a 10-row image cannot be finished.
  return y < 5 ? row.data() : nullptr;
}

// libpng refuses rows over a million pixels, and a row that cannot be had stops the encoder:
// either comes back as an exception, never as a file.
TEST(DotPng, ReportsTheEncodersOwnFailure) {
  try {
    // One row of 1000001 dots is over libpng's limit; the message is expected to keep the
    // encoder's own prefix.
    writePngRows(1000001, 1, kBilevelPng, whiteRow, nullptr, 300.0);
    ADD_FAILURE() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(std::string(error.what()).find("PNG encoding failed: "), std::string::npos)
        << error.what();
  }
  EXPECT_THROW(writePngRows(64, 10, kBilevelPng, noRow, nullptr, 300.0), RenderError);
}

TEST(DotPng, RejectsABadResolution) {
  const DotScene scene = sceneOf(4, 4, symbolLike);
  // The same resolutions are refused through the scene encoder as well, not only by
  // pngPixelsPerMetre.
  for (const double dpi : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(encodePng(scene, dpi), RenderError) << dpi;
}

}  // namespace
}  // namespace kelm
