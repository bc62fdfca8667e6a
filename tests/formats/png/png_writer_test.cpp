// The PNG bytes are read back three ways: chunk by chunk (layout, CRCs, IHDR, pHYs), inflated
// (one filter byte per row), and decoded by libpng and by Qt (pixels).
#include "formats/png/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "render/render_error.h"
#include "render/raster/ruler.h"
#include "support/png_pixels.h"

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
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<Chunk> chunks;
  if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return chunks;
  }
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = bigEndian32(&png[at]);
    if (at + 12 + length > png.size()) break;
    const unsigned char* typeAndData = &png[at + 4];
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
    if (chunk.type == "IDAT" && !layout.empty() && layout.back() == "IDAT") continue;
    layout.push_back(chunk.type);
  }
  return layout;
}

const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
  for (const Chunk& chunk : chunks) {
    if (chunk.type == type) return &chunk;
  }
  return nullptr;
}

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

// Every byte value in every channel, alpha included, from a fixed pseudo-random sequence.
QImage noiseImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888);
  std::uint32_t state = 12345;
  for (int y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < 4 * width; ++x) {
      state = state * 1664525u + 1013904223u;
      row[x] = static_cast<uchar>(state >> 24);
    }
  }
  return image;
}

// Opaque and mostly white, like a symbol with rulers.
QImage symbolLikeImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (((x / 6) * 7 + (y / 6) * 3) % 5 == 0) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

TEST(PngPixelsPerMetre, IsTheResolutionAsGivenInDotsPerMetre) {
  struct Case {
    double dpi;
    std::uint32_t perMetre;
  };
  const Case cases[] = {{300, 11811}, {600, 23622},  {299.6, 11795}, {300.4, 11827}, {72, 2835},
                        {203, 7992},  {203.2, 8000}, {1200, 47244},  {406.4, 16000}, {0.5, 20}};
  for (const Case& c : cases)
    EXPECT_EQ(pngPixelsPerMetre(c.dpi), c.perMetre) << c.dpi;
}

TEST(PngPixelsPerMetre, RejectsResolutionsThatCannotBeRecorded) {
  const double bad[] = {0, -300, 0.01, std::nan(""), std::numeric_limits<double>::infinity(), 1e9};
  for (double dpi : bad)
    EXPECT_THROW(pngPixelsPerMetre(dpi), RenderError) << dpi;
}

TEST(EncodePng, ChunksAreIhdrPhysIdatIendWithTheResolution) {
  struct Case {
    std::optional<double> dpi;
    std::optional<std::uint32_t> perMetre;
  };
  const Case cases[] = {
      {300.0, 11811}, {600.0, 23622}, {203.2, 8000}, {std::nullopt, std::nullopt}};
  const QImage image = symbolLikeImage(246, 246);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi ? std::to_string(*c.dpi) : "no dpi");
    const std::vector<Chunk> chunks = chunksOf(encodePng(image, c.dpi));
    std::vector<std::string> types;
    for (const Chunk& chunk : chunks)
      types.push_back(chunk.type);
    if (c.perMetre) {
      EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
      const Chunk* phys = findChunk(chunks, "pHYs");
      ASSERT_NE(phys, nullptr);
      ASSERT_EQ(phys->data.size(), 9u);
      EXPECT_EQ(bigEndian32(&phys->data[0]), *c.perMetre);
      EXPECT_EQ(bigEndian32(&phys->data[4]), *c.perMetre);
      EXPECT_EQ(phys->data[8], 1) << "unit is the metre";
    } else {
      EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
  }
}

// Opaque colour: a white image with a single blue dot in its last row, so only a full scan finds
// it.
QImage opaqueColourImage(int width, int height) {
  QImage image = symbolLikeImage(width, height);
  image.setPixel(width - 1, height - 1, qRgb(0, 0, 255));
  return image;
}

// Translucent without colour.
QImage translucentGreyImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(qRgba(90, 90, 90, 128));
  return image;
}

struct ColourCase {
  const char* name;
  QImage image;
  int colourType;
  int channels;
  int filter;  // on every row but a single one
};

std::vector<ColourCase> colourCases() {
  QImage rgb32(40, 30, QImage::Format_RGB32);
  rgb32.fill(qRgb(200, 200, 200));
  return {
      {"opaque black and white", symbolLikeImage(246, 246), 0, 1, 2},
      {"opaque grey without an alpha channel", rgb32, 0, 1, 2},
      {"one colour dot", opaqueColourImage(246, 246), 2, 3, 4},
      {"translucent grey", translucentGreyImage(33, 17), 6, 4, 4},
      {"translucent noise", noiseImage(700, 700), 6, 4, 4},
  };
}

// Grey exports are bi-level rasters with grey only at antialiased edges: greyscale, the Up filter
// and zlib's run-length strategy; colour and transparency keep RGB or RGBA with Paeth.
TEST(EncodePng, ColourTypeAndFilterFollowTheContent) {
  for (const ColourCase& c : colourCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<Chunk> chunks = chunksOf(encodePng(c.image, 300.0));
    EXPECT_EQ(layoutOf(chunks), (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
    ASSERT_FALSE(chunks.empty());
    const Bytes& ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(bigEndian32(&ihdr[0]), static_cast<std::uint32_t>(c.image.width()));
    EXPECT_EQ(bigEndian32(&ihdr[4]), static_cast<std::uint32_t>(c.image.height()));
    EXPECT_EQ(ihdr[8], 8) << "bit depth";
    EXPECT_EQ(ihdr[9], c.colourType) << "colour type";
    EXPECT_EQ(ihdr[10], 0) << "compression";
    EXPECT_EQ(ihdr[11], 0) << "filter method";
    EXPECT_EQ(ihdr[12], 0) << "interlace";

    // Noise does not compress, so its image data spans several IDAT chunks; the filter bytes must
    // survive the split.
    const Bytes raw = inflateImageData(chunks);
    const std::size_t stride = 1 + static_cast<std::size_t>(c.channels * c.image.width());
    ASSERT_EQ(raw.size(), stride * static_cast<std::size_t>(c.image.height()));
    int filteredRows = 0;
    for (int y = 0; y < c.image.height(); ++y)
      filteredRows += raw[static_cast<std::size_t>(y) * stride] == c.filter;
    EXPECT_EQ(filteredRows, c.image.height());
  }
}

TEST(EncodePng, ABlackAndWhiteExportIsNoLargerThanHalfItsRgbaData) {
  // 246 × 246 RGBA is 242 kB raw; greyscale with run-length coding is far below half of that.
  const Bytes png = encodePng(symbolLikeImage(246, 246), 300.0);
  EXPECT_LT(png.size(), 246u * 246u * 4u / 2u);
}

TEST(EncodePng, DecodesToTheSamePixels) {
  struct Case {
    const char* name;
    QImage image;
  };
  const Case cases[] = {
      {"translucent noise", noiseImage(123, 45)},
      {"symbol-like, premultiplied (grey)", symbolLikeImage(64, 80)},
      {"opaque colour (RGB)", opaqueColourImage(64, 80)},
      {"translucent grey (RGBA)", translucentGreyImage(7, 5)},
      {"one pixel", noiseImage(1, 1)},
      {"one column", noiseImage(1, 9)},
      {"one row", noiseImage(9, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = encodePng(c.image, 300.0);
    int width = 0;
    int height = 0;
    const Bytes decoded = decodeWithLibpng(png, width, height);
    EXPECT_EQ(width, c.image.width());
    EXPECT_EQ(height, c.image.height());
    EXPECT_EQ(decoded, packedRgba(c.image));

    const QImage viaQt = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    EXPECT_EQ(packedRgba(viaQt), packedRgba(c.image));
    EXPECT_EQ(viaQt.dotsPerMeterX(), 11811);
  }
}

// libpng refuses rows over a million pixels; its error must come back as an exception.
TEST(EncodePng, ReportsTheEncodersOwnFailure) {
  QImage tooWide(1000001, 1, QImage::Format_RGBA8888);
  tooWide.fill(Qt::white);
  try {
    encodePng(tooWide, 300.0);
    ADD_FAILURE() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(std::string(error.what()).find("PNG encoding failed: "), std::string::npos);
  }
}

TEST(EncodePng, RejectsANullImageAndABadResolution) {
  EXPECT_THROW(encodePng(QImage(), 300.0), RenderError);
  EXPECT_THROW(encodePng(QImage(), std::nullopt), RenderError);
  EXPECT_THROW(encodePng(symbolLikeImage(4, 4), 0.0), RenderError);
  EXPECT_THROW(encodePng(symbolLikeImage(4, 4), std::nan("")), RenderError);
}

}  // namespace
}  // namespace kelm
