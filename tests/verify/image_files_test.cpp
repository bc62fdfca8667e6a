// One print read back through every way in: PNG with its pHYs, TIFF and JPEG written here with
// their own libraries and resolution tags, and ZPL graphic fields in hex and in Z64.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>

#include "formats/zpl/zpl_code.h"
#include "verify/verify_error.h"
#include "verify/verify_files.h"
#include "verify/zpl_graphics.h"
#include "verify_prints.h"

namespace kelm {
namespace {

// A QR Code design at 300 DPI, with every other setting at its default, shared by the PNG export
// and the written TIFF and JPEG.
AppSettings design() {
  return AppSettings{}.copyWith({.mode = AppMode::twoD, .twoDSymbology = Symbology::qrCode, .dpi = 300});
}

// TIFF records resolution per centimetre here, so 300 DPI is written as 300 / 2.54 ≈ 118.11. The
// reader must convert it back to inches for the check within 0.5 DPI. Rows are taken row-major
// with a stride of the image width. Min-is-black matches pixels where 0 is ink.
void writeTiff(const GrayImage& image, const std::string& path, float dpi) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi / 2.54f);
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi / 2.54f);
  for (int y = 0; y < image.height; ++y) {
    // TIFFWriteScanline takes a non-const buffer, hence the const_cast on the image's row.
    TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(&image.pixels[static_cast<std::size_t>(y) * image.width]),
                      static_cast<std::uint32_t>(y), 0);
  }
  TIFFClose(tiff);
}

// ASSERT_NE in a void helper only returns from the helper, so a failed open skips the write and
// the test fails on the missing code.
void writeJpeg(const GrayImage& image, const std::string& path, int dpi) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  // A density unit of 1 makes the JFIF density dots per inch. Quality 90 is lossy, yet the code
  // must still read and measure.
  info.density_unit = 1;
  info.X_density = info.Y_density = static_cast<UINT16>(dpi);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(&image.pixels[static_cast<std::size_t>(info.next_scanline) * image.width]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

TEST(ImageFiles, EveryFormatGivesTheCodeAtItsRecordedResolution) {
  testing::TempDir dir;
  const GrayImage print = test::printOf(design());
  ASSERT_DOUBLE_EQ(std::round(print.dpi), 300);  // PNG pHYs: round(dpi / 0.0254) per metre
  writeTiff(print, (dir / "print.tif").string(), 300);
  writeJpeg(print, (dir / "print.jpg").string(), 300);
  const auto png = ExportActions::pngExport(design());
  std::ofstream(dir / "print.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  for (const char* name : {"print.png", "print.tif", "print.jpg"}) {
    SCOPED_TRACE(name);
    // Empty options leave the resolution to what each file records.
    const VerifiedFiles found = verifyFiles({(dir / name).string()}, {});
    ASSERT_EQ(found.codes.size(), 1u);
    EXPECT_TRUE(found.codes[0].code.readable);
    EXPECT_NEAR(found.codes[0].dpi, 300, 0.5);
    ASSERT_TRUE(found.codes[0].measurement && found.codes[0].measurement->xDimensionMm);
    // At 300 DPI, six dots a module give an X dimension of 25.4 / 300 × 6 = 0.508 mm.
    EXPECT_NEAR(*found.codes[0].measurement->xDimensionMm, 25.4 / 300 * 6, 0.01);
  }
  // --dpi overrides what the file records.
  VerifyOptions stated;
  stated.dpi = 600;
  EXPECT_EQ(verifyFiles({(dir / "print.png").string()}, stated).codes[0].dpi, 600);
}

TEST(ImageFiles, ZplGraphicFieldsInHexAndInZ64DrawTheSameDots) {
  // 16 × 2 dots: a row of ink then a row with its left byte set.
  const std::vector<std::uint8_t> bytes{0xFF, 0xFF, 0xF0, 0x00};
  // ^GFA,4,4,2 is 4 bytes in all, 2 bytes a row: 16 dots across and 2 rows, placed at dot 8, row 3
  // of a 40-dot-wide label.
  const std::string z64 = "^XA^PW40^LL10^FO8,3^GFA,4,4,2," + zpl::z64(bytes) + "^FS^XZ";
  const std::string hex = "^XA^PW40^LL10^FO8,3^GFA,4,4,2,FFFFF000^FS^XZ";
  const std::string compressed = "^XA^PW40^LL10^FO8,3^GFA,4,4,2,!GF,^FS^XZ";  // F repeated, then a zero row end
  std::vector<GrayImage> labels;
  for (const std::string& zpl : {z64, hex, compressed}) {
    forEachZplLabel(zpl, 203.2, [&](int, GrayImage&& image) { labels.push_back(std::move(image)); });
  }
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].width, 40);
  EXPECT_EQ(labels[0].at(8, 3), 0);
  EXPECT_EQ(labels[0].at(23, 3), 0);
  // In the first row, dots 8 to 23 are ink (0) and dot 24 is paper (255). In the second row, the
  // 0xF0 byte inks only dots 8 to 11.
  EXPECT_EQ(labels[0].at(24, 3), 255);
  EXPECT_EQ(labels[0].at(11, 4), 0);
  EXPECT_EQ(labels[0].at(12, 4), 255);
  // All three encodings must decode to identical pixels, not just to the same size.
  EXPECT_EQ(labels[1].pixels, labels[0].pixels);
  EXPECT_EQ(labels[2].pixels, labels[0].pixels);
  // A label the printer draws itself cannot be verified from the file.
  EXPECT_THROW(forEachZplLabel("^XA^FO10,10^BQN,2,4^FDQA,X^FS^XZ", 203.2, [](int, GrayImage&&) {}), VerifyError);
}

TEST(ImageFiles, FilesOfNoKnownKindAreRefusedByName) {
  testing::TempDir dir;
  std::ofstream(dir / "notes.txt") << "hello";
  // FAIL is reached only if no VerifyError was thrown. The message must name the file so the user
  // can tell which one was refused.
  try {
    verifyFiles({(dir / "notes.txt").string()}, {});
    FAIL();
  } catch (const VerifyError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.txt"), std::string::npos);
  }
  // A real PNG signature followed by junk still fails with VerifyError rather than being read as
  // an empty image.
  std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
  EXPECT_THROW(verifyFiles({(dir / "broken.png").string()}, {}), VerifyError);
}

}  // namespace
}  // namespace kelm
