/*
 * Checks text helpers: the UTF-8 byte count of UTF-16 text, conversion between UTF-8 and UTF-16,
 * and sanitizing, where malformed input becomes U+FFFD. It also covers decimal formatting that
 * rounds or cuts the exact binary value, integer rounding that saturates, and the quoting of
 * message excerpts with control and line-ending characters escaped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/encode_config.h"
#include "models/message_text.h"
#include "models/number_format.h"
#include "models/utf.h"

namespace kelm {
namespace {

struct ByteCountCase {
  const char* name;
  std::u16string text;
  std::int64_t bytes;
};

// A lone surrogate counts as U+FFFD, which is 3 bytes. "ab" plus a lone high surrogate is 2 + 3 =
// 5, a high surrogate before "x" is 3 + 1 = 4, and a low surrogate before a high one does not
// pair, so the two give 3 + 3 = 6.
TEST(ByteCount, CountsUtf16TextAsUtf8WithLoneSurrogatesAsReplacement) {
  const std::vector<ByteCountCase> cases{
      {"letter A", u"A", 1},
      {"e acute", u"\u00E9", 2},
      {"euro sign", u"\u20AC", 3},
      {"non-BMP pair", u"\U0001F600", 4},
      {"lone high surrogate at the end", std::u16string(u"ab") + char16_t(0xD83D), 5},
      {"two lone low surrogates", std::u16string{char16_t(0xDE00), char16_t(0xDE01)}, 6},
      {"high surrogate followed by a letter", std::u16string{char16_t(0xD800), u'x'}, 4},
      {"reversed pair", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, 6},
      {"empty", u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf::utf8ByteCount(c.text), c.bytes);
    // The payload the core holds is the converted text; its byte count is the same rule.
    const EncodeConfig config{.data = utf::fromUtf16(c.text)};
    EXPECT_EQ(config.byteCount(), c.bytes);
    EXPECT_TRUE(utf::isValid(config.data));
  }
}

TEST(Utf, RoundTripsAndCountsUtf16Units) {
  const std::string text = "A\u00E9\u20AC\U0001F600";
  EXPECT_EQ(utf::fromUtf16(utf::toUtf16(text)), text);
  // A, é and € take one UTF-16 unit each and the emoji a surrogate pair, so 1 + 1 + 1 + 2 = 5.
  EXPECT_EQ(utf::utf16Length(text), 5u);
  EXPECT_EQ(utf::fromUtf16(std::u16string{char16_t(0xD800)}), "\uFFFD");
}

TEST(Utf, SanitizeReplacesMalformedSequences) {
  EXPECT_EQ(utf::sanitize("ok"), "ok");
  EXPECT_EQ(utf::sanitize(std::string("a\xFF"
                                      "b")),
            "a\uFFFD"
            "b");
  // Each byte of a malformed sequence gets its own U+FFFD, so the two-byte overlong form gives two
  // and the three-byte encoded surrogate gives three.
  EXPECT_EQ(utf::sanitize(std::string("\xC0\xAF")), "\uFFFD\uFFFD");            // overlong slash
  EXPECT_EQ(utf::sanitize(std::string("\xED\xA0\x80")), "\uFFFD\uFFFD\uFFFD");  // surrogate
  EXPECT_EQ(utf::sanitize(std::string("\xE2\x82")), "\uFFFD\uFFFD");            // truncated
  EXPECT_FALSE(utf::isValid(std::string("\xF4\x90\x80\x80")));                  // beyond U+10FFFF
}

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

// Rounding works on the exact stored value. 0.125 is stored exactly and rounds up, while 2.675 is
// stored just below the half and rounds down. -0.001 comes out as "0.00" with no sign, and 1e21 is
// written out in full rather than in exponent form.
TEST(FixedDecimal, RoundsTheExactValueHalfAwayFromZero) {
  const std::vector<FixedCase> cases{
      {0.125, 2, "0.13"},  // exactly halfway: away from zero (printf would give 0.12)
      {2.675, 2, "2.67"},  // stored as 2.67499…
      {0.375, 2, "0.38"},   {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},        {0.5, 0, "1"},
      {-2.5, 0, "-3"},      {9.995, 2, "9.99"},  // 9.99499…
      {9.9999, 2, "10.00"}, {18.796, 2, "18.80"},
      {0.74, 3, "0.740"},   {25.0, 1, "25.0"},
      {7.5, 1, "7.5"},      {0.05, 1, "0.1"},  // 0.05 is 0.05000000000000000277
      {0.25, 1, "0.3"},     {1e21, 2, "1000000000000000000000.00"},
      {-0.001, 2, "0.00"},  {0.0, 3, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedDecimal(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
}

// Truncation is toward zero (-2.36 gives -2.3). Yet the double nearest 2.3 still reads "2.3", so a
// value that reads back as a short decimal is cut from that decimal. The next double below it cuts
// to 2.2. A negative value that cuts to zero has no sign.
TEST(FixedDecimalDown, CutsTheExactValueNeverRoundingUp) {
  const std::vector<FixedCase> cases{
      {2.2999, 1, "2.2"},
      {2.3, 1, "2.3"},  // 2.3 is stored as 2.2999…, and so reads "2.3"
      {4.6, 1, "4.6"},
      {4.65, 1, "4.6"},
      {std::nextafter(2.3, 0.0), 1, "2.2"},  // just below what "2.3" reads back as
      {0.0, 1, "0.0"},
      {9.99, 0, "9"},
      {0.05, 1, "0.0"},
      {-2.36, 1, "-2.3"},
      {-0.04, 1, "0.0"},
      {0.96, 0, "0"},
      {1.0, 0, "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedDecimalDown(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
  EXPECT_EQ(fixedDecimalDown(std::nan(""), 1), "nan");
}

// NaN gives 0, and values beyond the int64 range clamp to its limits instead of overflowing.
TEST(RoundHalfAway, SaturatesAndHandlesNan) {
  EXPECT_EQ(roundHalfAway(2.5), 3);
  EXPECT_EQ(roundHalfAway(-2.5), -3);
  EXPECT_EQ(roundHalfAway(5.906), 6);
  EXPECT_EQ(roundHalfAway(std::nan("")), 0);
  EXPECT_EQ(roundHalfAway(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(roundHalfAway(-1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(MessageText, QuotesAtMostFortyCharactersOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"short", "\"short\""},
      {std::string(40, 'a'), "\"" + std::string(40, 'a') + "\""},
      {std::string(41, 'a'), "\"" + std::string(40, 'a') + "…\""},
      {std::string(4 << 20, 'a'), "\"" + std::string(40, 'a') + "…\""},  // a 4 MB payload
      // Characters, not bytes: 41 two-byte characters are cut after the fortieth, whole.
      {[] {
         std::string s;
         for (int i = 0; i < 41; ++i)
           s += "\u00E9";
         return s;
       }(),
       [] {
         std::string s = "\"";
         for (int i = 0; i < 40; ++i)
           s += "\u00E9";
         return s + "…\"";
       }()},
      // A NUL or a line break cannot cut or split the message.
      {std::string("a\0b\r\n\tc\x1b[0m", 11), "\"a\\x00b\\r\\n\\tc\\x1B[0m\""},
      {"\xFF\xFEok", "\"\uFFFD\uFFFDok\""},
      // Characters that end a line elsewhere are escaped too; other non-ASCII text is kept.
      {"a\u2028b\u2029c\u0085d\u0080\u009F\u00A0\u2027",
       "\"a\\u2028b\\u2029c\\u0085d\\u0080\\u009F\u00A0\u2027\""},
  };
  for (const auto& [text, quoted] : cases)
    EXPECT_EQ(quotedExcerpt(text), quoted) << text.substr(0, 50);
  // Only the first code point is quoted, so é keeps both of its bytes. A NUL is escaped rather
  // than ending the string.
  EXPECT_EQ(quotedFirstCharacter("\u00E9t\u00E9"), "\"\u00E9\"");
  EXPECT_EQ(quotedFirstCharacter(std::string(1, '\0')), "\"\\x00\"");
  // escapeControls escapes without adding quotes, and DEL is written as \x7F.
  EXPECT_EQ(escapeControls("tab\there\x7F"), "tab\\there\\x7F");
}

}  // namespace
}  // namespace kelm
