// Element strings as Kelm reads, orders, checks and writes them.
#include <gtest/gtest.h>

#include "encoders/gs1/digital_link.h"
#include "encoders/gs1/element_rules.h"
#include "encoders/gs1/element_string.h"
#include "encoders/gs1/sgtin_elements.h"
#include "models/errors.h"
#include "models/gs1_text.h"

namespace kelm {
namespace {

// Runs fn and returns the text of the FormatError it throws, or "(no error)" when it returns
// normally. Any other exception type passes through and fails the test.
std::string failure(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const FormatError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Gs1Elements, ReadsParenthesesAndBrackets) {
  struct Case {
    std::string text;
    Gs1Elements elements;
  };
  // In the bracketed form parentheses never open an AI, so "(12)" stays in the value of (21)
  // although it holds two digits. In the parenthesised form "(7)" and "(B)" stay in values because
  // they are not 2 to 4 digits. The empty text gives no elements.
  const Case cases[] = {
      {"(11)250101(15)270131(30)12", {{"11", "250101"}, {"15", "270131"}, {"30", "12"}}},
      {"[11]250101[15]270131", {{"11", "250101"}, {"15", "270131"}}},
      // A parenthesis that does not hold 2 to 4 digits belongs to the value.
      {"(21)(7)", {{"21", "(7)"}}},
      {"(21)A(B)C(10)X", {{"21", "A(B)C"}, {"10", "X"}}},
      {"[21](12)[10]X", {{"21", "(12)"}, {"10", "X"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseGs1Elements(c.text), c.elements) << c.text;
}

TEST(Gs1Elements, RefusesWhatIsNotAnElementString) {
  // "(1)2" fails because one digit is too few for an AI at the start, unlike "(7)" inside a value.
  // In "[10]A]B" the stray "]" ends the value of (10), so the rest, "]B", is what is reported.
  const std::pair<std::string, std::string> cases[] = {
      {"11)250101", "A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): "
                    "\"11)250101\" does not start with one"},
      {"(1)2", "A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): "
               "\"(1)2\" does not start with one"},
      {"(17)", "AI (17) expiry date needs a value"},
      {"[10]A]B", "A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): "
                  "\"]B\" does not start with one"},
  };
  for (const auto& [typed, message] : cases) {
    const std::string text = typed;  // clang 14 cannot capture a structured binding
    EXPECT_EQ(failure([&] { parseGs1Elements(text); }), message) << text;
  }
}

TEST(Gs1Elements, OrderedAsGs1Recommends) {
  // The expected order puts (01) first, (17) and (11) before (10) and (7003), and (21) last,
  // whatever order the pairs are given in.
  const Gs1Elements ordered = gs1Ordered(
      {{"21", "1"}, {"10", "L"}, {"01", "80614141123458"}, {"7003", "2501011200"}, {"17", "271231"},
       {"11", "250101"}});
  EXPECT_EQ(gs1Bracketed(ordered), "[01]80614141123458[17]271231[11]250101[10]L[7003]2501011200[21]1");
  // FNC1, the AIs and values, one separator after each of (10) and (7003).
  EXPECT_EQ(gs1EncodedLength(gs1Bracketed(ordered)), 1 + 16 + 8 + 8 + 3 + 1 + 14 + 1 + 3);
  // The length asked of gs1EncodedLength totals 55; no separator follows (21) because it is the
  // last element. gs1Shown gives back the same elements in the same order, in parentheses.
  EXPECT_EQ(gs1Shown(gs1Bracketed(ordered)),
            "(01)80614141123458(17)271231(11)250101(10)L(7003)2501011200(21)1");
}

TEST(Gs1Elements, RefusesRepeatsAndMissingPartners) {
  // Each case breaks one rule. (21) alone has none of its partner keys, (10) appears twice, and
  // (37) beside only (00) lacks (02) or (8026).
  const std::pair<Gs1Elements, std::string> cases[] = {
      {{{"21", "1"}},
       "AI (21) serial number needs AI (01) GTIN or AI (03) or AI (8006) in the same code"},
      {{{"01", "80614141123458"}, {"10", "A"}, {"10", "B"}},
       "AI (10) batch/lot is given twice; a code carries each AI once"},
      {{{"00", "095060001343500002"}, {"37", "5"}},
       "AI (37) count of trade items needs AI (02) GTIN of contained items or AI (8026) in the "
       "same code"},
  };
  for (const auto& [given, message] : cases) {
    const Gs1Elements elements = given;  // clang 14 cannot capture a structured binding
    EXPECT_EQ(failure([&] { checkGs1Elements(elements); }), message);
  }
  // (10) and (21) beside (01) meet every partner rule, so checkGs1Elements throws nothing.
  EXPECT_EQ(failure([] { checkGs1Elements({{"01", "80614141123458"}, {"10", "A"}, {"21", "1"}}); }),
            "(no error)");
}

TEST(Gs1Elements, SgtinCarriesItsAttributesWithTheSerialLast) {
  // The serial "(7)" stays one value. Expiry (17), the extra (11), the lot (10) and (240) all come
  // between (01) and (21), which is written last.
  const Gs1Elements elements =
      sgtinElements("80614141123458", "(7)",
                    {.lot = "ABC123", .expiry = "271231", .extraAis = "(11)250101(240)X-1"});
  EXPECT_EQ(gs1Bracketed(elements),
            "[01]80614141123458[17]271231[11]250101[10]ABC123[240]X-1[21](7)");
  // (10) given only through extraAis is accepted; the repeat arises only when .lot also sets it. A
  // parse error in extraAis gets the "Further AIs: " prefix.
  EXPECT_EQ(failure([] { sgtinElements("80614141123458", "1", {.extraAis = "(10)X"}); }),
            "(no error)");
  EXPECT_EQ(failure([] { sgtinElements("80614141123458", "1", {.lot = "A", .extraAis = "(10)X"}); }),
            "AI (10) batch/lot is given twice; a code carries each AI once");
  EXPECT_EQ(failure([] { sgtinElements("80614141123458", "1", {.extraAis = "11)2"}); }),
            "Further AIs: A GS1 Application Identifier is 2 to 4 digits in parentheses, such as "
            "(10): \"11)2\" does not start with one");
}

TEST(Gs1Elements, DigitalLinkKeepsGs1sQualifierOrder) {
  // In the link, (01) and then (22), (10) and (21) form the path, while (17) and (11) go to the
  // query in their given order. Inside path values "%" becomes %25 and "/" becomes %2F.
  const Gs1Elements elements =
      sgtinElements("80614141123458", "A/B%C",
                    {.lot = "ABC%1", .expiry = "271231", .extraAis = "(22)V1(11)250101"});
  EXPECT_EQ(gs1DigitalLink("https://id.gs1.org", elements),
            "https://id.gs1.org/01/80614141123458/22/V1/10/ABC%251/21/A%2FB%25C"
            "?17=271231&11=250101");
  // A base with its own path keeps it, and no query is added when no element belongs there.
  EXPECT_EQ(gs1DigitalLink("https://example.com/dl", {{"01", "80614141123458"}, {"21", "6789"}}),
            "https://example.com/dl/01/80614141123458/21/6789");
}

}  // namespace
}  // namespace kelm
