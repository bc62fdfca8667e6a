// SGTIN-96 against the EPC Tag Data Standard's own worked example and the limits of its serial.
#include <gtest/gtest.h>

#include "encoders/sgtin96.h"

namespace kelm {
namespace {

TEST(Sgtin96, EncodesTheTagDataStandardsExample) {
  // The standard's example: filter 3, company prefix 0614141, item reference 812345, serial 6789.
  const auto tag = sgtin96("80614141123458", "6789", 7, 3);
  ASSERT_TRUE(std::holds_alternative<Sgtin96>(tag));
  EXPECT_EQ(std::get<Sgtin96>(tag).tagUri, "urn:epc:tag:sgtin-96:3.0614141.812345.6789");
  // The last four hex digits, 1A85, are 6789, the serial.
  EXPECT_EQ(std::get<Sgtin96>(tag).hex, "3074257BF7194E4000001A85");
}

TEST(Sgtin96, PartitionsEveryCompanyPrefixLengthAndTheLargestSerial) {
  struct Case {
    std::int64_t prefixLength;
    std::string serial;
    std::string uri;
    std::string hex;
  };
  // Prefix lengths 12 and 6 are the two ends of the allowed range. 274877906943 is 2^38 − 1, one
  // below the serial reported too large further down.
  const Case cases[] = {
      {12, "0", "urn:epc:tag:sgtin-96:1.061414112345.8.0", "3020393243F1660000000000"},
      {6, "274877906943", "urn:epc:tag:sgtin-96:1.061414.8112345.274877906943",
       "30383BF99EF2367FFFFFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefixLength);
    const auto tag = sgtin96("80614141123458", c.serial, c.prefixLength, 1);
    // The streamed reason is evaluated only when the assertion fails, that is, only when the
    // variant holds the string.
    ASSERT_TRUE(std::holds_alternative<Sgtin96>(tag)) << std::get<std::string>(tag);
    EXPECT_EQ(std::get<Sgtin96>(tag).tagUri, c.uri);
    EXPECT_EQ(std::get<Sgtin96>(tag).hex, c.hex);
  }
}

TEST(Sgtin96, SaysWhyASerialHasNone) {
  struct Case {
    std::string serial;
    std::int64_t filter;
    std::string says;
  };
  // A failure comes back as a string in the variant, and only a fragment of it is checked. Serials
  // with a leading zero or above 2^38 − 1 have no SGTIN-96 form, and the filter must lie in 0 to
  // 7.
  const Case cases[] = {
      {"(7)", 1, "is not a number"},
      {"0123", 1, "has a leading zero"},
      {"274877906944", 1, "is too large"},
      {"99999999999999999999", 1, "is too large"},
      {"6789", 8, "the filter value is 8; it is 0 to 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    const auto tag = sgtin96("80614141123458", c.serial, 7, c.filter);
    ASSERT_TRUE(std::holds_alternative<std::string>(tag));
    EXPECT_NE(std::get<std::string>(tag).find(c.says), std::string::npos)
        << std::get<std::string>(tag);
  }
}

}  // namespace
}  // namespace kelm
