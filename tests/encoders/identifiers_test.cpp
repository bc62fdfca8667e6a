#include <gtest/gtest.h>

#include "encoders/gtin.h"
#include "encoders/nsn.h"
#include "encoders/sgtin.h"
#include "models/errors.h"

namespace kelm {
namespace {

template <class Error, class Fn>
std::string messageOf(Fn&& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Gtin, CheckDigit) {
  EXPECT_EQ(Gtin::checkDigit("8061414112345"), 8);
  EXPECT_EQ(Gtin::checkDigit("400638133393"), 1);
  EXPECT_EQ(Gtin::checkDigit("1234567"), 0);
  EXPECT_EQ(messageOf<ArgumentError>([] { Gtin::checkDigit(""); }),
            "GTIN data must be numeric: \"\"");
  EXPECT_EQ(messageOf<ArgumentError>([] { Gtin::checkDigit("12a"); }),
            "GTIN data must be numeric: \"12a\"");
}

TEST(Gtin, IsValidNeedsEightDigits) {
  EXPECT_TRUE(Gtin::isValid("12345670"));
  EXPECT_FALSE(Gtin::isValid("1234565"));  // 7 digits whose last would check
  EXPECT_FALSE(Gtin::isValid("12345671"));
  EXPECT_FALSE(Gtin::isValid("１２３４５６７０"));  // full-width digits are not digits
}

TEST(Gtin, Normalize14) {
  struct Case {
    std::string input;
    std::string result;  // or the message
  };
  const std::vector<Case> ok{
      {" 4006381333931 ", "04006381333931"},       {"12345670", "00000012345670"},
      {"80614141123458", "80614141123458"},        {"036000291452", "00036000291452"},
      {"\u00A04006381333931\t", "04006381333931"},
  };
  for (const auto& c : ok)
    EXPECT_EQ(Gtin::normalize14(c.input), c.result) << c.input;
  const std::vector<Case> bad{
      {"4006381333932", "GTIN check digit is invalid"},
      {"40063813339", "GTIN must be 8, 12, 13 or 14 digits"},
      {"", "GTIN must be numeric"},
      {"   ", "GTIN must be numeric"},
      {"4006-381", "GTIN must be numeric"},
      {"400638133393\u0661", "GTIN must be numeric"},  // Arabic-Indic digit one
  };
  for (const auto& c : bad) {
    EXPECT_EQ(messageOf<FormatError>([&] { Gtin::normalize14(c.input); }), c.result) << c.input;
  }
  try {
    Gtin::normalize14(" 40063813339 ");
  } catch (const FormatError& e) {
    EXPECT_EQ(e.source(), "40063813339");
    EXPECT_EQ(e.length(), 11);
  }
}

TEST(Sgtin, ElementStringAndSerialRules) {
  const Sgtin s("80614141123458", "6789");
  EXPECT_EQ(s.toElementString(), "(01)80614141123458(21)6789");
  EXPECT_EQ(Sgtin("12345670", " x ").serial(), " x ");  // not trimmed
  EXPECT_EQ(messageOf<FormatError>([] { Sgtin("80614141123458", ""); }),
            "SGTIN serial must not be empty");
  EXPECT_EQ(messageOf<FormatError>([] { Sgtin("8061414112345", ""); }),
            "GTIN check digit is invalid");
}

TEST(Sgtin, DigitalLinkPercentEncodesTheSerial) {
  const Sgtin gtin("80614141123458", "A B/1");
  const std::string base = "https://id.gs1.org/01/80614141123458/21/";
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org"), base + "A%20B%2F1");
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org/"), base + "A%20B%2F1");
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org//"),
            "https://id.gs1.org//01/80614141123458/21/A%20B%2F1");
  EXPECT_EQ(gtin.toDigitalLink(""), "/01/80614141123458/21/A%20B%2F1");

  const std::vector<std::pair<std::string, std::string>> serials{
      {"Az09-._", "Az09-._"},  // unreserved characters stay
      {"A!B", "A%21B"},        // ! ' ( ) * ~ are encoded too
      {"'()*~", "%27%28%29%2A%7E"},
      {"%", "%25"},
      {"\u00E9", "%C3%A9"},  // UTF-8 bytes, uppercase hex
      {"\U0001F600", "%F0%9F%98%80"},
      {"a?b#c&d=e+f", "a%3Fb%23c%26d%3De%2Bf"},
  };
  for (const auto& [serial, encoded] : serials) {
    EXPECT_EQ(Sgtin("80614141123458", serial).toDigitalLink("https://id.gs1.org"), base + encoded)
        << serial;
  }
}

TEST(Sgtin, EpcTagUriSplitsCompanyPrefixAndItemReference) {
  const Sgtin s("80614141123458", "6789");
  EXPECT_EQ(s.toEpcTagUri(7), "urn:epc:id:sgtin:0614141.812345.6789");
  EXPECT_EQ(s.toEpcTagUri(6), "urn:epc:id:sgtin:061414.8112345.6789");
  EXPECT_EQ(s.toEpcTagUri(12), "urn:epc:id:sgtin:061414112345.8.6789");
  EXPECT_EQ(Sgtin("80614141123458", "a/b").toEpcTagUri(7),
            "urn:epc:id:sgtin:0614141.812345.a/b");  // serial unescaped
  for (std::int64_t bad : {5, 13, -1}) {
    try {
      s.toEpcTagUri(bad);
      ADD_FAILURE() << bad;
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), "GS1 Company Prefix length must be between 6 and 12");
      EXPECT_EQ(e.name(), "companyPrefixLength");
      EXPECT_EQ(e.value(), bad);
    }
  }
}

TEST(Nsn, AcceptsSeparatorsAndCountsCharactersLeft) {
  for (const char* text : {"9515 00 003 6945", "9515-00-003-6945", " 9515000036945 "}) {
    const Nsn nsn(text);
    EXPECT_EQ(nsn.formatted(), "9515-00-003-6945") << text;
    EXPECT_EQ(nsn.toString(), "9515-00-003-6945");
    EXPECT_EQ(nsn.digits(), "9515000036945");
    EXPECT_EQ(nsn.nsc(), "9515");
    EXPECT_EQ(nsn.ncb(), "00");
  }
  const std::vector<std::pair<std::string, std::string>> bad{
      {"9515-00-003-694", "NSN must be exactly 13 digits (got 12)"},
      // Thirteen characters, one of them not a digit: that one is named.
      {"9515-00-003-694A", "NSN must be exactly 13 digits (\"A\" is not a digit)"},
      {"95A5-00-003-6945", "NSN must be exactly 13 digits (\"A\" is not a digit)"},
      {"", "NSN must be exactly 13 digits (got 0)"},
      {"9515-00-003-694\u00E9",
       "NSN must be exactly 13 digits (\"\u00E9\" is not a digit)"},  // a character, not bytes
      {"9515-00-003-694\u00E9\u00E9", "NSN must be exactly 13 digits (got 14)"},
  };
  for (const auto& [text, message] : bad) {
    EXPECT_EQ(messageOf<FormatError>([&] { Nsn{text}; }), message) << text;
  }
}

}  // namespace
}  // namespace kelm
