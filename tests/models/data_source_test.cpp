#include <gtest/gtest.h>

#include "models/data_source.h"
#include "models/errors.h"

namespace kelm {
namespace {

struct ResolveCase {
  const char* name;
  DataSourceInput::Changes changes;
  Resolution expected;
};

TEST(DataSourceInput, Resolve) {
  const std::vector<ResolveCase> cases{
      {"defaults", {}, Resolution::ok("https://id.gs1.org/01/80614141123458/21/6789")},
      {"empty free text",
       {.kind = DataSourceKind::rawText, .rawText = ""},
       Resolution::failure("Enter some text to encode")},
      {"a single space is kept",
       {.kind = DataSourceKind::rawText, .rawText = " "},
       Resolution::ok(" ")},
      {"five-digit GTIN",
       {.gtin = "12345"},
       Resolution::failure("GTIN must be 8, 12, 13 or 14 digits")},
      {"empty serial", {.serial = ""}, Resolution::failure("SGTIN serial must not be empty")},
      {"GTIN message wins over the serial",
       {.gtin = "12345", .serial = ""},
       Resolution::failure("GTIN must be 8, 12, 13 or 14 digits")},
      {"element string",
       {.sgtinFormat = SgtinFormat::elementString},
       Resolution::ok("(01)80614141123458(21)6789")},
      {"EPC URI",
       {.sgtinFormat = SgtinFormat::epcTagUri},
       Resolution::ok("urn:epc:id:sgtin:0614141.812345.6789")},
      {"EPC URI with prefix length 5",
       {.sgtinFormat = SgtinFormat::epcTagUri, .companyPrefixLength = 5},
       Resolution::failure("GS1 Company Prefix length must be between 6 and 12")},
      {"stock number", {.kind = DataSourceKind::nsn}, Resolution::ok("9515000036945")},
      {"stock number one digit short",
       {.kind = DataSourceKind::nsn, .nsn = "9515-00-003-694"},
       Resolution::failure("NSN must be exactly 13 digits (got 12)")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataSourceInput{}.copyWith(c.changes).resolve(), c.expected) << c.name;
  }
}

TEST(DataSourceInput, EncodeWithGeneratedSerial) {
  const DataSourceInput input;
  EXPECT_EQ(
      input.copyWith({.kind = DataSourceKind::rawText, .rawText = "LOT-"}).encodeWith("00007"),
      "LOT-00007");
  EXPECT_EQ(input.copyWith({.kind = DataSourceKind::rawText, .rawText = ""}).encodeWith("00007"),
            "00007");
  EXPECT_EQ(input.copyWith({.kind = DataSourceKind::nsn}).encodeWith("00007"), "00007");
  EXPECT_EQ(input.encodeWith("00007", SgtinFormat::elementString), "(01)80614141123458(21)00007");
  EXPECT_EQ(input.encodeWith("00007"), "https://id.gs1.org/01/80614141123458/21/00007");
  EXPECT_THROW(input.encodeWith(""), FormatError);
  EXPECT_THROW(input.copyWith({.companyPrefixLength = 13}).encodeWith("1", SgtinFormat::epcTagUri),
               ArgumentError);
}

TEST(DataSourceInput, SerialEncoderWritesWhatEncodeWithWrites) {
  const DataSourceInput base = DataSourceInput{}.copyWith({.rawText = "LOT-"});
  for (DataSourceKind kind : EnumValues<DataSourceKind>::all) {
    for (SgtinFormat own : EnumValues<SgtinFormat>::all) {
      const DataSourceInput input = base.copyWith({.kind = kind, .sgtinFormat = own});
      for (std::optional<SgtinFormat> format :
           {std::optional<SgtinFormat>{}, std::optional(SgtinFormat::elementString),
            std::optional(SgtinFormat::digitalLink), std::optional(SgtinFormat::epcTagUri)}) {
        const auto encoder = input.serialEncoder(format);
        for (const std::string serial : {"00001", "A/B%1", "000-5"}) {
          EXPECT_EQ(encoder(serial), input.encodeWith(serial, format));
        }
      }
    }
  }
  // What does not depend on the serial fails up front, as encodeWith would.
  EXPECT_THROW(base.copyWith({.gtin = "123"}).serialEncoder(), FormatError);
  EXPECT_THROW(base.serialEncoder()(""), FormatError);
  EXPECT_THROW(base.copyWith({.companyPrefixLength = 4}).serialEncoder(SgtinFormat::epcTagUri)("1"),
               ArgumentError);
}

TEST(DataSourceInput, CopyWithKeepsTheOtherKindsFields) {
  const DataSourceInput text = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText});
  EXPECT_EQ(text.gtin, "80614141123458");
  EXPECT_EQ(text.copyWith({.kind = DataSourceKind::sgtin}), DataSourceInput{});
}

}  // namespace
}  // namespace kelm
