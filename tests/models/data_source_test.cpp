/*
 * Checks DataSourceInput, whose copyWith lays a set of optional changes over the defaults. resolve
 * turns an input into a Resolution: a plain payload, a GS1 element string or a failure message.
 * encodeWith and serialEncoder build payloads around a serial that is supplied later. The default
 * input is an SGTIN with GTIN 80614141123458 and serial 6789 in Digital Link form, as the
 * "defaults" row shows. Failure messages are compared word for word, so any change to their
 * wording must be made here too.
 */
#include <gtest/gtest.h>

#include "models/data_source.h"
#include "models/errors.h"

namespace kelm {
namespace {

// One table row: a label for failure output, the changes to apply over the default input, and the
// Resolution that resolve must equal.
struct ResolveCase {
  const char* name;
  DataSourceInput::Changes changes;
  Resolution expected;
};

TEST(DataSourceInput, Resolve) {
  // Points these rows fix: when the GTIN and the serial are both bad, only the GTIN's message is
  // given. In the element string the AIs come out as 01, 17, 11, 10, 91, 21, whatever order they
  // were entered in. Digital Link puts the lot in the path but the expiry in the query string as
  // ?17=. A lone space counts as text, not as empty.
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
       Resolution::gs1ElementString("[01]80614141123458[21]6789")},
      {"element string with lot, expiry and further AIs in GS1's order",
       {.lot = "ABC123",
        .expiry = "271200",
        .extraAis = "(11)250101(91)x",
        .sgtinFormat = SgtinFormat::elementString},
       Resolution::gs1ElementString("[01]80614141123458[17]271200[11]250101[10]ABC123[91]x[21]6789")},
      {"Digital Link with lot and expiry",
       {.lot = "ABC123", .expiry = "271231"},
       Resolution::ok("https://id.gs1.org/01/80614141123458/10/ABC123/21/6789?17=271231")},
      {"a serial GS1 allows, parentheses and all",
       {.serial = "A(B)C", .sgtinFormat = SgtinFormat::elementString},
       Resolution::gs1ElementString("[01]80614141123458[21]A(B)C")},
      {"month 13", {.expiry = "251301"}, Resolution::failure("AI (17) expiry date: month 13 does not exist.")},
      {"day 31 in June",
       {.expiry = "250631"},
       Resolution::failure(
           "AI (17) expiry date: day 31 does not exist in that month (GS1 dates are YYMMDD).")},
      {"expiry too short",
       {.expiry = "2512"},
       Resolution::failure("AI (17) expiry date takes exactly 6 digits; \"2512\" has 4.")},
      {"lot of 21 characters",
       {.lot = std::string(21, 'L'), .sgtinFormat = SgtinFormat::epcTagUri},
       Resolution::failure("AI (10) batch/lot takes 1 to 20 characters; \"LLLLLLLLLLLLLLLLLLLLL\" has 21.")},
      {"lot outside set 82",
       {.lot = "A#1"},
       Resolution::failure("AI (10) batch/lot: character 2, \"#\", is not allowed; GS1 character set 82 "
                           "allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_.")},
      {"an AI GS1 does not have",
       {.extraAis = "(23)1"},
       Resolution::failure("(23) is not a GS1 Application Identifier.")},
      {"the serial again among further AIs",
       {.extraAis = "(21)9"},
       Resolution::failure("AI (21) serial number is given twice; a code carries each AI once")},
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
  // Each row starts from a fresh default input, so only the fields that row names differ.
  for (const auto& c : cases) {
    EXPECT_EQ(DataSourceInput{}.copyWith(c.changes).resolve(), c.expected) << c.name;
  }
}

// The serial is appended to raw text, stands alone when the raw text is empty, and replaces the
// stock number for the NSN kind. For SGTIN input the serial goes in as AI 21.
TEST(DataSourceInput, EncodeWithGeneratedSerial) {
  const DataSourceInput input;
  EXPECT_EQ(
      input.copyWith({.kind = DataSourceKind::rawText, .rawText = "LOT-"}).encodeWith("00007"),
      "LOT-00007");
  EXPECT_EQ(input.copyWith({.kind = DataSourceKind::rawText, .rawText = ""}).encodeWith("00007"),
            "00007");
  EXPECT_EQ(input.copyWith({.kind = DataSourceKind::nsn}).encodeWith("00007"), "00007");
  // A format given as an argument overrides the input's own format, which by default is Digital
  // Link.
  EXPECT_EQ(input.encodeWith("00007", SgtinFormat::elementString), "[01]80614141123458[21]00007");
  // Lot and expiry go in before [21], and a serial with parentheses is carried unchanged.
  EXPECT_EQ(input.copyWith({.lot = "L1", .expiry = "270100"})
                .encodeWith("(7)", SgtinFormat::elementString),
            "[01]80614141123458[17]270100[10]L1[21](7)");
  EXPECT_EQ(input.encodeWith("00007"), "https://id.gs1.org/01/80614141123458/21/00007");
  // An empty serial fails with FormatError. A company prefix length of 13 with the EPC URI format
  // fails with ArgumentError instead.
  EXPECT_THROW(input.encodeWith(""), FormatError);
  EXPECT_THROW(input.copyWith({.companyPrefixLength = 13}).encodeWith("1", SgtinFormat::epcTagUri),
               ArgumentError);
}

// serialEncoder(format) must give exactly what encodeWith gives for every kind, every own format,
// every override (including none) and four serials that contain punctuation.
TEST(DataSourceInput, SerialEncoderWritesWhatEncodeWithWrites) {
  const DataSourceInput base =
      DataSourceInput{}.copyWith({.rawText = "LOT-", .lot = "L(1)", .extraAis = "(240)A"});
  for (DataSourceKind kind : EnumValues<DataSourceKind>::all) {
    for (SgtinFormat own : EnumValues<SgtinFormat>::all) {
      const DataSourceInput input = base.copyWith({.kind = kind, .sgtinFormat = own});
      for (std::optional<SgtinFormat> format :
           {std::optional<SgtinFormat>{}, std::optional(SgtinFormat::elementString),
            std::optional(SgtinFormat::digitalLink), std::optional(SgtinFormat::epcTagUri)}) {
        const auto encoder = input.serialEncoder(format);
        for (const std::string serial : {"00001", "A/B%1", "000-5", "(7)"}) {
          EXPECT_EQ(encoder(serial), input.encodeWith(serial, format));
        }
      }
    }
  }
  // What does not depend on the serial fails up front, as encodeWith would.
  EXPECT_THROW(base.copyWith({.gtin = "123"}).serialEncoder(), FormatError);
  // An empty serial is only found when the encoder is called. A bad GTIN or expiry is found when
  // the encoder is made.
  EXPECT_THROW(base.serialEncoder()(""), FormatError);
  EXPECT_THROW(base.copyWith({.expiry = "251301"}).serialEncoder(), FormatError);
  // A bad prefix length is only caught once an EPC URI is actually built, so this throws on the
  // call rather than on construction.
  EXPECT_THROW(base.copyWith({.companyPrefixLength = 4}).serialEncoder(SgtinFormat::epcTagUri)("1"),
               ArgumentError);
}

// Switching to raw text keeps the SGTIN fields, so switching back gives exactly the default input.
TEST(DataSourceInput, CopyWithKeepsTheOtherKindsFields) {
  const DataSourceInput text = DataSourceInput{}.copyWith({.kind = DataSourceKind::rawText});
  EXPECT_EQ(text.gtin, "80614141123458");
  EXPECT_EQ(text.copyWith({.kind = DataSourceKind::sgtin}), DataSourceInput{});
}

}  // namespace
}  // namespace kelm
