/*
 * Checks the ZPL encoding helpers by reading their output back. Checksums and encodings are
 * compared with known values and round trips. Z64 text is taken apart at its colons, its CRC
 * recomputed and its payload inflated. A ^GFA field is decoded byte by byte to find the pixels
 * that were set. Field data is checked for its ^FH hex escapes, and resolutions and label sizes
 * for their accepted values and exact refusal messages.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"

namespace kelm::zpl {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(ZplCode, CrcIsXmodem) {
  // "123456789" is the usual CRC check input, and 0x31C3 is the CRC-16/XMODEM check value for it;
  // empty input leaves the initial value 0.
  EXPECT_EQ(crc16("123456789"), 0x31C3);
  EXPECT_EQ(crc16(""), 0);
}

TEST(ZplCode, Base64RoundTrips) {
  EXPECT_EQ(base64(bytesOf("")), "");
  EXPECT_EQ(base64(bytesOf("f")), "Zg==");
  EXPECT_EQ(base64(bytesOf("fo")), "Zm8=");
  EXPECT_EQ(base64(bytesOf("foo")), "Zm9v");
  EXPECT_EQ(base64(bytesOf("foobar")), "Zm9vYmFy");
  std::mt19937 random(7);
  // Lengths 0 to 39 cover every remainder modulo 3, so each padding case round-trips; the fixed
  // seed keeps the bytes the same on every run.
  for (std::size_t n = 0; n < 40; ++n) {
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    EXPECT_EQ(fromBase64(base64(bytes)), bytes);
  }
  EXPECT_THROW(fromBase64("Zm9v!"), ZplError);
}

TEST(ZplCode, Z64HasItsCrcAndInflates) {
  std::vector<std::uint8_t> bytes(5000, 0);
  bytes[17] = 0xFF;
  const std::string text = z64(bytes);
  ASSERT_TRUE(text.starts_with(":Z64:"));
  // The CRC covers only the base64 text between ":Z64:" and the last colon, as four uppercase hex
  // digits.
  const std::size_t colon = text.rfind(':');
  const std::string encoded = text.substr(5, colon - 5);
  char crc[5];
  std::snprintf(crc, sizeof crc, "%04X", crc16(encoded));
  EXPECT_EQ(text.substr(colon + 1), crc);
  EXPECT_EQ(fromZ64(text), bytes);
  std::string damaged = text;
  // Index 8 lies inside the encoded part, which starts at 5, so the CRC no longer matches.
  damaged[8] = damaged[8] == 'A' ? 'B' : 'A';
  EXPECT_THROW(fromZ64(damaged), ZplError);
}

TEST(ZplCode, GraphicFieldCountsItsBytes) {
  MonoBitmap bitmap = MonoBitmap::blank(20, 3);  // 3 bytes a row
  bitmap.setBlack(0, 0);
  bitmap.setBlack(19, 2);
  const std::string field = graphicField(bitmap);
  ASSERT_TRUE(field.starts_with("^GFA,9,9,3,:Z64:")) << field;
  ASSERT_TRUE(field.ends_with("^FS"));
  const std::string data = field.substr(11, field.size() - 11 - 3);
  const std::vector<std::uint8_t> bytes = fromZ64(data);
  // Pixel (0,0) is the top bit of byte 0, 0x80; pixel (19,2) is byte 2 × 3 + 2 = 8, bit 19 % 8 = 3
  // from the top, 0x80 >> 3 = 0x10.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x80, 0, 0, 0, 0, 0, 0, 0, 0x10}));
}

TEST(ZplCode, FieldDataEscapesWhatZplWouldMisread) {
  EXPECT_EQ(fieldData("ABC 123"), "^FDABC 123^FS");
  EXPECT_EQ(fieldData("a^b~c\\d"), "^FH\\^FDa\\5Eb\\7Ec\\5Cd^FS");
  EXPECT_EQ(fieldData("x\ny"), "^FH\\^FDx\\0Ay^FS");
  // Each UTF-8 byte of é, C3 and A9, is escaped by itself.
  EXPECT_EQ(fieldData("é"), "^FH\\^FD\\C3\\A9^FS");
  // Underscores and commas need nothing: Kelm's ^FH names the backslash.
  EXPECT_EQ(fieldData("_1,2"), "^FD_1,2^FS");
}

TEST(ZplLabel, ResolutionsOfZplPrinters) {
  EXPECT_EQ(dotsPerMm(152), 6);
  EXPECT_EQ(dotsPerMm(203.2), 8);
  EXPECT_EQ(dotsPerMm(203), 8);
  EXPECT_EQ(dotsPerMm(300), 12);
  EXPECT_EQ(dotsPerMm(600), 24);
  try {
    dotsPerMm(250);
    FAIL() << "250 DPI accepted";
  } catch (const ZplError& e) {
    EXPECT_STREQ(e.what(),
                 "a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, 12 or 24 dots/mm); "
                 "250 DPI is none of them");
  }
  EXPECT_THROW(dotsPerMm(1200), ZplError);
}

TEST(ZplLabel, SizeWithinZplBounds) {
  EXPECT_EQ(labelStart(812, 1218), "^XA^PW812^LL1218^LH0,0^CI28\n");
  EXPECT_NO_THROW(checkLabelSize(32000, 32000));
  try {
    checkLabelSize(32001, 10);
    FAIL() << "32001 dots accepted";
  } catch (const ZplError& e) {
    EXPECT_STREQ(e.what(), "the label is 32001 dots wide; a ZPL label (^PW) is at most 32000 dots "
                           "wide");
  }
  EXPECT_THROW(checkLabelSize(10, 32001), ZplError);
}

}  // namespace
}  // namespace kelm::zpl
