/*
 * Checks the identifier encoders through their results and their exact error texts: GTIN check
 * digits, validation and widening to 14 digits, SGTIN construction and its serial rules, the
 * SGTIN's Digital Link with its domain checks, the EPC Tag URI, and NSN parsing. Each failing
 * input goes through messageOf, which fixes the exception type expected. A throw of any other type
 * escapes and fails the test instead of matching a message.
 */
#include <gtest/gtest.h>

#include "encoders/gtin.h"
#include "encoders/nsn.h"
#include "encoders/sgtin.h"
#include "models/errors.h"

namespace kelm {
namespace {

// Error chooses which exception type is caught and reported through what(). Returning "(no error)"
// makes a missing throw show up as a wrong message.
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
  // The expected digits follow the GS1 mod-10 rule. Weights 3, 1, 3, … from the right sum
  // "8061414112345" to 102, and 10 minus its last digit 2 gives 8. "1234567" sums to 60, which
  // gives 0.
  EXPECT_EQ(Gtin::checkDigit("8061414112345"), 8);
  EXPECT_EQ(Gtin::checkDigit("400638133393"), 1);
  EXPECT_EQ(Gtin::checkDigit("1234567"), 0);
  // checkDigit reports non-numeric data as an ArgumentError, while normalize14 throws FormatError.
  // The empty text counts as non-numeric.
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
  // Whitespace around the digits, including a no-break space and a tab, is dropped. The digits are
  // then padded on the left with zeros to 14, so the 12-digit "036000291452" gains two.
  const std::vector<Case> ok{
      {" 4006381333931 ", "04006381333931"},       {"12345670", "00000012345670"},
      {"80614141123458", "80614141123458"},        {"036000291452", "00036000291452"},
      {"\u00A04006381333931\t", "04006381333931"},
  };
  for (const auto& c : ok)
    EXPECT_EQ(Gtin::normalize14(c.input), c.result) << c.input;
  // Empty and all-space texts fail as non-numeric, not as a wrong length. A digit from another
  // script counts as non-numeric too.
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
  // The error carries the trimmed text and its length 11, not the 13 characters typed with the
  // spaces.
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
  // With a GTIN whose check digit is wrong, the GTIN error is reported although the serial is
  // empty as well.
  EXPECT_EQ(messageOf<FormatError>([] { Sgtin("80614141123458", ""); }),
            "SGTIN serial must not be empty");
  EXPECT_EQ(messageOf<FormatError>([] { Sgtin("8061414112345", ""); }),
            "GTIN check digit is invalid");
  // AI (21): 1 to 20 characters of GS1 character set 82, checked once for every format.
  const std::string cset82 = "AZaz09!\"%&'()*+,-./:;<=>?_";
  // The set text holds 26 characters, so the loop builds two serials: the first 20, the longest
  // allowed, and the remaining 6.
  for (std::size_t at = 0; at < cset82.size(); at += 20) {
    const std::string serial = cset82.substr(at, 20);
    EXPECT_EQ(Sgtin("80614141123458", serial).serial(), serial);
  }
  const std::string setText =
      ": GS1 character set 82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_";
  // Length is counted in characters, not bytes. The offending character is named, with a NUL shown
  // as \x00. A leading space is reported, not trimmed.
  const std::pair<std::string, std::string> refused[] = {
      {std::string(21, '7'), "SGTIN serial must be at most 20 characters (got 21)"},
      {" x ", "SGTIN serial cannot hold \" \"" + setText},  // not trimmed, and refused
      {"a b/50%", "SGTIN serial cannot hold \" \"" + setText},
      {"12#4", "SGTIN serial cannot hold \"#\"" + setText},
      {"caf\u00E9", "SGTIN serial cannot hold \"\u00E9\"" + setText},
      {std::string("a\0b", 3), "SGTIN serial cannot hold \"\\x00\"" + setText},
      {"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9",
       "SGTIN serial cannot hold \"\u00E9\"" + setText},  // 11 characters in 22 bytes
  };
  for (const auto& [refusedSerial, message] : refused) {
    const std::string serial = refusedSerial;  // lambdas capture a named copy (clang 14)
    // Both the checking constructor and fromNormalized must refuse each serial with the same text.
    EXPECT_EQ(messageOf<FormatError>([&] { Sgtin("80614141123458", serial); }), message) << serial;
    EXPECT_EQ(messageOf<FormatError>([&] { Sgtin::fromNormalized("80614141123458", serial); }),
              message)
        << serial;
  }
}

TEST(Sgtin, DigitalLinkPercentEncodesTheSerial) {
  const Sgtin gtin("80614141123458", "A/B%1");
  const std::string base = "https://id.gs1.org/01/80614141123458/21/";
  // A base with or without a trailing slash yields the same link.
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org"), base + "A%2FB%251");
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org/"), base + "A%2FB%251");
  // Every trailing slash goes: "//01" would be an empty path segment.
  EXPECT_EQ(gtin.toDigitalLink("https://id.gs1.org//"), base + "A%2FB%251");

  // Only letters, digits, "-", "." and "_" stay as they are. "!", "'", "(", ")", "*" and the query
  // characters ? & = + are percent-encoded.
  const std::vector<std::pair<std::string, std::string>> serials{
      {"Az09-._", "Az09-._"},  // unreserved characters stay
      {"A!B", "A%21B"},        // ! ' ( ) * are encoded too
      {"'()*", "%27%28%29%2A"}, {"%", "%25"}, {"a?b&d=e+f", "a%3Fb%26d%3De%2Bf"},
  };
  for (const auto& [serial, encoded] : serials) {
    EXPECT_EQ(Sgtin("80614141123458", serial).toDigitalLink("https://id.gs1.org"), base + encoded)
        << serial;
  }
  // Bytes no serial may hold are still encoded whole by the path rule.
  EXPECT_EQ(percentEncodePathValue("A B~\u00E9\U0001F600#"), "A%20B%7E%C3%A9%F0%9F%98%80%23");
}

TEST(Sgtin, DigitalLinkDomainIsAnHttpUrlWithAHost) {
  const Sgtin s("80614141123458", "6789");
  // The scheme is matched without regard to case, a port and a resolver path are kept, and every
  // trailing slash is removed.
  const std::pair<std::string, std::string> accepted[] = {
      {"https://id.gs1.org", "https://id.gs1.org"},
      {"HTTP://example.com:8080/resolver/", "HTTP://example.com:8080/resolver"},
      {"https://id.gs1.org///", "https://id.gs1.org"},
  };
  for (const auto& [domain, base] : accepted)
    EXPECT_EQ(s.toDigitalLink(domain), base + "/01/80614141123458/21/6789") << domain;

  // Each refusal is an ArgumentError named "digitalLinkDomain" whose text starts "Digital Link
  // domain ". Every case but the empty one quotes the domain given.
  const std::pair<std::string, std::string> refused[] = {
      {"", "must not be empty: enter the resolver's address, such as https://id.gs1.org"},
      {"id.gs1.org", "must start with https:// or http:// (got \"id.gs1.org\")"},
      {"ftp://id.gs1.org", "must start with https:// or http:// (got \"ftp://id.gs1.org\")"},
      {"https://", "must name a host after https:// (got \"https://\")"},
      {"https:///01", "must name a host after https:// (got \"https:///01\")"},
      {"https://id gs1.org", "cannot hold \" \" in its host name (got \"https://id gs1.org\")"},
      {"https://id.gs1.org/a b", "cannot hold \" \" (got \"https://id.gs1.org/a b\")"},
      {"https://id.gs1.org/?x=1", "cannot hold \"?\" (got \"https://id.gs1.org/?x=1\")"},
      {"https://id.gs1.org//x",
       "cannot hold an empty path segment \"//\" (got \"https://id.gs1.org//x\")"},
  };
  for (const auto& [domain, why] : refused) {
    try {
      s.toDigitalLink(domain);
      // Reached only when a domain that should be refused throws nothing.
      ADD_FAILURE() << domain;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.what(), "Digital Link domain " + why) << domain;
      EXPECT_EQ(e.name(), "digitalLinkDomain");
    }
  }
}

TEST(Sgtin, EpcTagUriSplitsCompanyPrefixAndItemReference) {
  const Sgtin s("80614141123458", "6789");
  // The 14 digits read as indicator 8, company prefix, item reference and check digit. The prefix
  // takes the given length from the second digit on, the item reference is the indicator followed
  // by the digits left, and the final 8 is dropped. So 7 gives 0614141 and 812345, and 12 gives
  // 061414112345 and 8.
  EXPECT_EQ(s.toEpcTagUri(7), "urn:epc:id:sgtin:0614141.812345.6789");
  EXPECT_EQ(s.toEpcTagUri(6), "urn:epc:id:sgtin:061414.8112345.6789");
  EXPECT_EQ(s.toEpcTagUri(12), "urn:epc:id:sgtin:061414112345.8.6789");
  // The serial as the EPC Tag Data Standard writes it: " % & / < > ? escaped.
  EXPECT_EQ(Sgtin("80614141123458", "ab/50%").toEpcTagUri(7),
            "urn:epc:id:sgtin:0614141.812345.ab%2F50%25");
  EXPECT_EQ(Sgtin("80614141123458", "\"&<>?").toEpcTagUri(7),
            "urn:epc:id:sgtin:0614141.812345.%22%26%3C%3E%3F");
  // The rest of the punctuation in character set 82 is written unescaped.
  EXPECT_EQ(Sgtin("80614141123458", "Az09!'()*+,-.:;=_").toEpcTagUri(7),
            "urn:epc:id:sgtin:0614141.812345.Az09!'()*+,-.:;=_");
  // Lengths outside 6 to 12, a negative one included, are refused, and e.value() echoes the value
  // given.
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
  // Spaces, hyphens and surrounding whitespace are accepted, and formatted() regroups the 13
  // digits as 4-2-3-4.
  for (const char* text : {"9515 00 003 6945", "9515-00-003-6945", " 9515000036945 "}) {
    const Nsn nsn(text);
    EXPECT_EQ(nsn.formatted(), "9515-00-003-6945") << text;
    EXPECT_EQ(nsn.toString(), "9515-00-003-6945");
    EXPECT_EQ(nsn.digits(), "9515000036945");
    EXPECT_EQ(nsn.nsc(), "9515");
    EXPECT_EQ(nsn.ncb(), "00");
  }
  // The count in "got N" is of the characters left once separators are removed. So two é make 14,
  // while one é makes 13 and is named as the non-digit.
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
  for (const auto& [badText, message] : bad) {
    const std::string text = badText;  // lambdas capture a named copy (clang 14)
    // Nsn{text} builds a temporary only to run the constructor's checks.
    EXPECT_EQ(messageOf<FormatError>([&] { Nsn{text}; }), message) << text;
  }
}

}  // namespace
}  // namespace kelm
