// Kelm's verdict on GS1 data is the syntax dictionary's: every AI's format and linters, every
// requisite and exclusion, every Digital Link role, held against cases made from the dictionary
// itself, and the cases GS1's rules settle that Kelm once got wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "encoders/gs1/application_identifiers.h"
#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1/digital_link.h"
#include "encoders/gs1/element_rules.h"
#include "encoders/gs1/linters.h"
#include "models/errors.h"
#include "support/gs1_dictionary_cases.h"

namespace kelm {
namespace {

using testing::everyAi;

// Runs fn and returns the message of any FormatError it throws, or (no error) when it returns; any
// other exception escapes and fails the test.
std::string failure(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const FormatError& e) {
    return e.what();
  }
  return "(no error)";
}

// Parses bracketed element text and then checks it, so a failure in either step comes back as its
// message.
std::string verdict(std::string_view text) {
  return failure([&] { checkGs1Elements(parseGs1Elements(text)); });
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Gs1SyntaxDictionary, CarriesGs1sReleaseWithEveryLinterKnown) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  EXPECT_EQ(dictionary.release, "2026-01-27");
  std::set<std::string> named;
  for (const Gs1AiSpec& spec : dictionary.entries) {
    // Gathers the linters named by any component of any entry, so the check covers the whole
    // dictionary.
    for (const Gs1Component& c : spec.components) named.insert(c.linters.begin(), c.linters.end());
  }
  for (const std::string& linter : named) EXPECT_TRUE(isKnownGs1Linter(linter)) << linter;
  EXPECT_GE(named.size(), 34u);
  // An unknown linter name is rejected with std::invalid_argument, not reported as a problem with
  // the value.
  EXPECT_THROW(gs1LintProblem("nosuchlinter", "1"), std::invalid_argument);
}

// The records compiled in at build time are the dictionary file as read at run time, and their
// lookup table finds for every AI the entry that covers it.
TEST(Gs1SyntaxDictionary, CompiledRecordsAreTheDictionaryText) {
  const Gs1SyntaxDictionary read = parseGs1SyntaxDictionary(gs1DictionaryText());
  const Gs1SyntaxDictionary compiled = compiledGs1Dictionary();
  EXPECT_EQ(compiled.release, read.release);
  ASSERT_EQ(compiled.entries.size(), read.entries.size());
  // Entries are compared one at a time first, so a mismatch names its AI, and then the whole
  // dictionaries are compared.
  for (std::size_t i = 0; i < read.entries.size(); ++i) {
    EXPECT_EQ(compiled.entries[i], read.entries[i]) << "AI " << read.entries[i].first;
  }
  EXPECT_EQ(compiled, read);
  // Every 2-, 3- and 4-digit AI is looked up twice: by a linear scan for a covering entry and by
  // the table. The two must agree, including on AIs that no entry covers.
  for (const std::size_t digits : {2u, 3u, 4u}) {
    std::size_t limit = 1;
    for (std::size_t d = 0; d < digits; ++d) limit *= 10;
    for (std::size_t number = 0; number < limit; ++number) {
      std::string ai = std::to_string(number);
      // Zero-pads the number to the width; for 3 digits, 7 becomes 007.
      ai.insert(0, digits - ai.size(), '0');
      const auto covering = std::find_if(read.entries.begin(), read.entries.end(),
                                         [&](const Gs1AiSpec& e) { return e.covers(ai); });
      const Gs1AiSpec* expected = covering == read.entries.end() ? nullptr : &*covering;
      const Gs1AiSpec* found = gs1Dictionary().find(ai);
      ASSERT_EQ(found == nullptr, expected == nullptr) << "AI " << ai;
      if (found) EXPECT_EQ(found->first, expected->first) << "AI " << ai;
    }
  }
  // Empty text, one digit, non-digits and five digits are not AIs, so the table finds nothing for
  // them.
  for (const std::string_view notAnAi : {"", "0", "01x", "12345", "0a"}) {
    EXPECT_EQ(gs1Dictionary().find(notAnAi), nullptr) << notAnAi;
  }
}

TEST(Gs1SyntaxDictionary, ReadsEveryFormOfEntry) {
  // The four lines cover a key with flags, linters, exclusions and qualifier sequences; a range
  // with a patterned exclusion; repeated req=; and optional bracketed parts.
  const Gs1SyntaxDictionary d = parseGs1SyntaxDictionary(
      "# Release: 2099-01-01\n"
      "01   *?  N14,csum,gcppos2   ex=255,37 dlpkey=22,10,21|235  # GTIN\n"
      "3100-3105 *? N6  req=01,02 ex=310n  # NET WEIGHT (kg)\n"
      "37    ?  N..8  req=00 req=02,8026  # COUNT\n"
      "8008  ?  N6,yymmdd N2,hh [N2],mi [N2],ss  req=01+21,02 future=1\n");
  EXPECT_EQ(d.release, "2099-01-01");
  ASSERT_EQ(d.entries.size(), 4u);
  const Gs1AiSpec& gtin = *d.find("01");
  EXPECT_TRUE(gtin.predefinedLength && gtin.digitalLinkAttribute && gtin.primaryKey);
  // N14 reads as kind N, length 14 to 14, mandatory, with csum and gcppos2 as its linters.
  EXPECT_EQ(gtin.components, (std::vector<Gs1Component>{{'N', 14, 14, false, {"csum", "gcppos2"}}}));
  EXPECT_EQ(gtin.exclusions, (std::vector<std::string>{"255", "37"}));
  EXPECT_EQ(gtin.qualifierSequences,
            (std::vector<std::vector<std::string>>{{"22", "10", "21"}, {"235"}}));
  EXPECT_EQ(gtin.title, "GTIN");
  EXPECT_EQ(d.find("3103")->title, "NET WEIGHT (kg)");
  EXPECT_EQ(d.find("3106"), nullptr);
  EXPECT_EQ(d.find("37")->requisites,
            (std::vector<Gs1Requisite>{{{"00"}}, {{"02"}, {"8026"}}}));
  const Gs1AiSpec& time = *d.find("8008");
  // Lengths add up the parts: the mandatory 6+2 give 8, and the two optional N2 parts raise the
  // maximum to 12.
  EXPECT_EQ(time.minLength(), 8);
  EXPECT_EQ(time.maxLength(), 12);
  EXPECT_EQ(time.components[2], (Gs1Component{'N', 2, 2, true, {"mi"}}));
  // + joins AIs that must come together, so 8008 needs 01 with 21, or else 02.
  EXPECT_EQ(time.requisites, (std::vector<Gs1Requisite>{{{"01", "21"}, {"02"}}}));
  EXPECT_TRUE(time.title.empty());

  const std::pair<std::string, std::string> broken[] = {
      {"01 * N14 ex=\n", "line 1: unreadable ex="},
      {"# x\n0A  N4\n", "line 2: not an AI or a range of AIs"},
      {"10  X..20 N2\n", "only the last part may have a variable length"},
      {"10  [N2] N2\n", "a mandatory part after an optional one"},
      {"10  Q2\n", "unreadable format part \"Q2\""},
      {"10 X..20\n10 N2\n", "AI 10 is given twice"},
      {"# nothing\n", "no entries"},
  };
  for (const auto& [text, message] : broken) {
    try {
      parseGs1SyntaxDictionary(text);
      ADD_FAILURE() << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_TRUE(contains(e.what(), message)) << e.what();
    }
  }
}

// The table made from the dictionary: every AI, every linter, every length bound, every
// requisite and exclusion. The counts are what the closing note reports.
TEST(Gs1Rules, EveryAiLinterAndLengthBoundOfTheDictionary) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  std::size_t ais = 0, valid = 0, linterCases = 0, lengthCases = 0;
  std::set<std::string> lintersBroken;
  for (const std::string& ai : everyAi(dictionary)) {
    const Gs1AiSpec& spec = *dictionary.find(ai);
    ++ais;
    // Each AI gets two values, one made with the optional flag on and one with it off, and both
    // must pass.
    for (bool optional : {true, false}) {
      const std::string value = testing::validValue(spec, optional);
      EXPECT_EQ(gs1ValueProblem(ai, value, dictionary), std::nullopt) << ai << " " << value;
      ++valid;
    }
    for (const testing::BrokenValue& broken : testing::linterBreaks(spec)) {
      const auto problem = gs1ValueProblem(ai, broken.value, dictionary);
      ASSERT_TRUE(problem) << ai << " " << broken.rule << " " << broken.value;
      // A linter problem is prefixed with the AI's label as aiLabel writes it.
      EXPECT_TRUE(problem->starts_with(aiLabel(ai) + ": ")) << *problem;
      EXPECT_FALSE(contains(*problem, " takes ")) << *problem;  // the linter, not the length
      lintersBroken.insert(broken.rule);
      ++linterCases;
    }
    for (const testing::BrokenValue& broken : testing::lengthBreaks(spec)) {
      const auto problem = gs1ValueProblem(ai, broken.value, dictionary);
      ASSERT_TRUE(problem) << ai << " " << broken.rule;
      // Length problems are recognised by the label followed by takes, the wording the linter
      // cases above must not use.
      EXPECT_TRUE(contains(*problem, aiLabel(ai) + " takes ")) << *problem;
      ++lengthCases;
    }
  }
  // Every linter the dictionary names is broken somewhere, except those a part's character set
  // already enforces (gcppos2 is only ever on digits).
  std::set<std::string> named;
  for (const Gs1AiSpec& spec : dictionary.entries) {
    for (const Gs1Component& c : spec.components) named.insert(c.linters.begin(), c.linters.end());
  }
  for (const std::string& linter : named) {
    if (linter != "gcppos2") {
      EXPECT_TRUE(lintersBroken.count(linter)) << linter;
    }
  }
  std::cout << "[ table    ] " << ais << " AIs in " << dictionary.entries.size() << " entries, "
            << valid << " valid values, " << linterCases << " linter breaks ("
            << lintersBroken.size() << " of " << named.size() << " linters), " << lengthCases
            << " length bounds\n";
  // The floor keeps the loops from passing on an empty or short AI list.
  EXPECT_GT(ais, 500u);
}

TEST(Gs1Rules, EveryRequisiteAndExclusionOfTheDictionary) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  std::size_t requisiteAis = 0, exclusionCases = 0;
  for (const std::string& ai : everyAi(dictionary)) {
    const Gs1AiSpec& spec = *dictionary.find(ai);
    const Gs1Element self{ai, testing::validValue(spec)};
    // withRequisites returns nothing only when no completion exists, and every AI must have one
    // that checks clean.
    const auto kept = testing::withRequisites(dictionary, {self});
    ASSERT_TRUE(kept) << ai << " has no element string that keeps its requisites";
    EXPECT_EQ(failure([&] { checkGs1Elements(*kept, dictionary); }), "(no error)")
        << gs1Bracketed(*kept);
    if (!spec.requisites.empty()) {
      ++requisiteAis;
      const std::string alone = failure([&] { checkGs1Elements({self}, dictionary); });
      // On its own, an AI with requisites must fail with its label followed by needs.
      EXPECT_TRUE(alone.starts_with(aiLabel(ai) + " needs ")) << alone;
    }
    for (const std::string& pattern : spec.exclusions) {
      // Turns the exclusion pattern into an AI; the case is skipped when that AI is this one or is
      // not in the dictionary.
      const std::string other = testing::concreteAi(dictionary, pattern, ai);
      if (other == ai || !dictionary.find(other)) continue;
      Gs1Elements both = *kept;
      both.push_back({other, testing::validValue(*dictionary.find(other))});
      const auto completed = testing::withRequisites(dictionary, both);
      // If the added AI's requisites cannot be completed, the pair is checked as it stands; either
      // way the message must report the exclusion.
      const Gs1Elements& elements = completed ? *completed : both;
      const std::string message = failure([&] { checkGs1Elements(elements, dictionary); });
      EXPECT_TRUE(contains(message, " may not be used with ")) << gs1Bracketed(elements) << ": "
                                                               << message;
      ++exclusionCases;
    }
  }
  std::cout << "[ table    ] " << requisiteAis << " AIs with requisites broken and kept, "
            << exclusionCases << " exclusions broken\n";
}

// Each primary key with each of its qualifier sequences and a data attribute: the path holds the
// key and its qualifiers in the dictionary's order, the query only data attributes, and the URI
// reads back to the same AIs.
TEST(Gs1DigitalLink, EveryPrimaryKeyWithItsQualifiersAndAttributes) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  // Every link below appends (90) to the query, so it must be a data attribute.
  ASSERT_TRUE(dictionary.find("90")->digitalLinkAttribute);
  std::size_t links = 0;
  for (const Gs1AiSpec& spec : dictionary.entries) {
    if (!spec.primaryKey) continue;
    std::vector<std::vector<std::string>> sequences = spec.qualifierSequences;
    // A key with no qualifier sequence is still linked once, with an empty sequence.
    if (sequences.empty()) sequences.push_back({});
    for (const std::vector<std::string>& sequence : sequences) {
      Gs1Elements elements{{spec.first, testing::validValue(spec)}};
      std::optional<Gs1Elements> completed = testing::withRequisites(dictionary, elements);
      // Each qualifier whose own requisites the key can keep (22 needs (01), which (8006)
      // excludes).
      for (const std::string& qualifier : sequence) {
        Gs1Elements more = *completed;
        // A qualifier already present as a requisite is not added twice.
        if (!testing::has(more, qualifier)) {
          more.push_back({qualifier, testing::validValue(*dictionary.find(qualifier))});
        }
        const auto next = testing::withRequisites(dictionary, more);
        // The qualifier is kept only if the completed set still checks clean; otherwise it is left
        // out of this link and of the expected path.
        if (next && failure([&] { checkGs1Elements(*next, dictionary); }) == "(no error)") {
          completed = next;
        }
      }
      Gs1Elements all = *completed;
      // The value holds % and /, which a URI percent-encodes, so the query must end in
      // ATTR%251%2F2.
      all.push_back({"90", "ATTR%1/2"});
      ASSERT_EQ(failure([&] { checkGs1Elements(all, dictionary); }), "(no error)")
          << gs1Bracketed(all);
      const std::string uri = gs1DigitalLink("https://id.gs1.org", all, dictionary);
      // The path: the key, then the qualifiers present, in the sequence's order.
      std::string path = "https://id.gs1.org/" + spec.first + "/";
      // Walks the path from the key's value: each step takes the next segment as an AI and skips
      // over that AI's value, stopping at the query.
      std::size_t keyEnd = uri.find('/', path.size());
      const std::size_t query = uri.find('?');
      std::vector<std::string> pathAis{spec.first};
      std::size_t at = keyEnd;
      // With no qualifiers, no slash follows the key's value, so keyEnd is npos, lies past the
      // query, and the loop does not run.
      while (at < query) {
        const std::size_t valueStart = uri.find('/', at + 1);
        pathAis.push_back(uri.substr(at + 1, valueStart - at - 1));
        at = std::min(uri.find('/', valueStart + 1), query);
      }
      std::vector<std::string> expected{spec.first};
      for (const std::string& q : sequence) {
        if (testing::has(all, q)) expected.push_back(q);
      }
      EXPECT_EQ(pathAis, expected) << uri;
      ASSERT_NE(query, std::string::npos) << uri;
      EXPECT_TRUE(uri.ends_with("90=ATTR%251%2F2")) << uri;
      for (const Gs1Element& e : all) {
        // Each AI not in the path must be a data attribute and must appear in the query as ai=.
        if (std::find(expected.begin(), expected.end(), e.ai) != expected.end()) continue;
        EXPECT_TRUE(dictionary.find(e.ai)->digitalLinkAttribute) << uri;
        EXPECT_TRUE(contains(uri.substr(query), e.ai + "=")) << uri;
      }
      ++links;
    }
  }
  std::cout << "[ table    ] " << links << " Digital Links over every primary key\n";
}

// Every AI the dictionary does not allow as a data attribute is refused in a Digital Link unless
// it is a qualifier of the key it stands with.
TEST(Gs1DigitalLink, RefusesWhatTheDictionaryDoesNotAllow) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  std::size_t refused = 0;
  for (const std::string& ai : everyAi(dictionary)) {
    const Gs1AiSpec& spec = *dictionary.find(ai);
    // Only AIs that are neither data attributes nor keys are tried.
    if (spec.digitalLinkAttribute || spec.primaryKey) continue;
    const auto elements =
        testing::withRequisites(dictionary, {{ai, testing::validValue(spec)}});
    ASSERT_TRUE(elements);
    std::vector<const Gs1AiSpec*> keys;
    for (const Gs1Element& e : *elements) {
      if (dictionary.find(e.ai)->primaryKey) keys.push_back(dictionary.find(e.ai));
    }
    bool qualifies = false;
    // The AI counts as a qualifier only when its completion brings exactly one key and the AI is
    // in one of that key's sequences; the link must then be accepted.
    if (keys.size() == 1) {
      for (const auto& sequence : keys[0]->qualifierSequences) {
        qualifies = qualifies || std::find(sequence.begin(), sequence.end(), ai) != sequence.end();
      }
    }
    const std::string message =
        failure([&] { gs1DigitalLink("https://id.gs1.org", *elements, dictionary); });
    if (qualifies) {
      EXPECT_EQ(message, "(no error)") << gs1Bracketed(*elements);
    } else {
      EXPECT_NE(message, "(no error)") << gs1Bracketed(*elements);
      ++refused;
    }
  }
  std::cout << "[ table    ] " << refused << " AIs refused in a Digital Link\n";
}

// The element strings GS1's rules settle one way and Kelm once settled the other.
TEST(Gs1Rules, TheCasesKelmOnceGotWrong) {
  // A valid GTIN with a serial, the base that most cases add one element to.
  const std::string item = "(01)09506000134352(21)ABC123";
  const std::string ok = "(no error)";
  const std::pair<std::string, std::string> cases[] = {
      // Data GS1 forbids: requisites and exclusions.
      {"(01)09506000134352(3102)001250(3103)001250",
       "AI (3102) net weight in kg may not be used with AI (3103) net weight in kg in the same code"},
      {"(01)09506000134352(235)XYZ(21)ABC123",
       "AI (21) serial number may not be used with AI (235) in the same code"},
      {item + "(8006)095060001343520102", "AI (8006) may not be used with AI (01) GTIN in the same code"},
      {item + "(255)9506000134352", "AI (01) GTIN may not be used with AI (255) in the same code"},
      {item + "(254)A1", "AI (254) needs AI (414) location GLN in the same code"},
      {item + "(8020)REF1", "AI (8020) needs AI (415) in the same code"},
      {item + "(3920)1250",
       "AI (3920) needs AI (30) variable count or AI (31nn) or AI (32nn) or AI (35nn) or AI (36nn) "
       "in the same code"},
      {item + "(3932)9781250",
       "AI (3932) needs AI (30) variable count or AI (31nn) or AI (32nn) or AI (35nn) or AI (36nn) "
       "in the same code"},
      {item + "(3940)0500", "AI (3940) needs AI (255) in the same code"},
      {item + "(4300)ACME", "AI (4300) needs AI (00) SSCC in the same code"},
      {item + "(4307)DE", "AI (4307) needs AI (00) SSCC in the same code"},
      {item + "(4321)1", "AI (4321) needs AI (00) SSCC in the same code"},
      {item + "(4326)250131", "AI (4326) needs AI (00) SSCC in the same code"},
      {"(8011)123", "AI (8011) needs AI (8010) in the same code"},
      {"(8019)123", "AI (8019) needs AI (8017) or AI (8018) in the same code"},
      {"(00)095060001343500002(8026)095060001343520102",
       "AI (8026) needs AI (37) count of trade items in the same code"},
      {item + "(7020)LOT7", "AI (7020) needs AI (416) in the same code"},
      {item + "(7022)R2", "AI (7022) needs AI (7021) in the same code"},
      // The same kept.
      {item + "(3920)1250(30)12", ok},
      {item + "(3932)9781250(3102)001250", ok},
      {"(414)9506000134352(254)A1", ok},
      {"(415)9506000134352(8020)REF1", ok},
      {item + "(7021)F1(7022)R2", ok},
      {"(00)095060001343500002(4300)ACME(4307)DE(4321)1(4326)250131", ok},
      // Data GS1 allows that zint 2.11 predates.
      {item + "(716)AIC123", ok},
      {item + "(717)SRN456", ok},
      {item + "(7011)250131", ok},
      {item + "(7011)2501311230", ok},
      // Values by the linters.
      {item + "(422)999", "AI (422) country of origin: 999 is not an ISO 3166 country code."},
      {item + "(7030)999ABC", ok},
      {item + "(3912)0011000", "AI (3912): 001 is not an ISO 4217 currency code."},
      {"(01)09506000134353", "AI (01) GTIN: the check digit is 3 but should be 2."},
      // GS1's own example of a GMN with its check character pair.
      {"(8013)1987654Ad4X4bL5ttr2310c2K", ok},
      {"(8013)1987654Ad4X4bL5ttr2310c2L",
       "AI (8013): the check characters are 2L but should be 2K."},
      {item + "(17)250229", "AI (17) expiry date: day 29 does not exist in that month (GS1 dates "
                            "are YYMMDD)."},
      {item + "(17)241300", "AI (17) expiry date: month 13 does not exist."},
      {item + "(10)A B", "AI (10) batch/lot: character 2, \" \", is not allowed; GS1 character set "
                         "82 allows only A–Z, a–z, 0–9 and !\"%&'()*+,-./:;<=>?_."},
      {item + "(23)1", "(23) is not a GS1 Application Identifier."},
      {item + "(10)A(10)A", ok},  // the same value again
  };
  // Each verdict is compared with the whole message, so the wording of these errors is itself
  // under test.
  for (const auto& [text, message] : cases) EXPECT_EQ(verdict(text), message) << text;
}

TEST(Gs1DigitalLink, RefusesWhatKelmOnceWrote) {
  const std::string base = "https://id.gs1.org";
  const std::pair<Gs1Elements, std::string> cases[] = {
      {{{"01", "09506000134352"}, {"8200", "https://example.com"}},
       "AI (8200) product URL may not be in a GS1 Digital Link with AI (01) GTIN: GS1 does not "
       "allow it as a data attribute; carry these AIs as a GS1 element string instead"},
      {{{"01", "09506000134352"}, {"414", "9506000134352"}, {"254", "A1"}},
       "A GS1 Digital Link holds one primary key, but AI (01) GTIN and AI (414) location GLN are "
       "both keys; carry these AIs as a GS1 element string instead"},
      {{{"01", "09506000134352"}, {"415", "9506000134352"}, {"8020", "REF1"}},
       "A GS1 Digital Link holds one primary key, but AI (01) GTIN and AI (415) are both keys; "
       "carry these AIs as a GS1 element string instead"},
      {{{"7040", "1ABC"}},
       "A GS1 Digital Link needs a primary key such as AI (01) GTIN or AI (00) SSCC"},
  };
  for (const auto& [elements, message] : cases) {
    const Gs1Elements given = elements;  // clang 14 cannot capture a structured binding
    EXPECT_EQ(failure([&] { gs1DigitalLink(base, given); }), message);
  }
  // Keys that may stand alone take their requisite as a path qualifier: 254 after 414, and 8020
  // after 415.
  EXPECT_EQ(gs1DigitalLink(base, {{"414", "9506000134352"}, {"254", "A1"}}),
            "https://id.gs1.org/414/9506000134352/254/A1");
  EXPECT_EQ(gs1DigitalLink(base, {{"415", "9506000134352"}, {"8020", "REF1"}}),
            "https://id.gs1.org/415/9506000134352/8020/REF1");
  // The qualifiers were given as 21, 10, 22 and the path holds them as 22, 10, 21, the order of
  // (01)'s sequence. 17 and 716 go to the query, and the space and / in values become %20 and %2F.
  EXPECT_EQ(gs1DigitalLink(base, {{"01", "09506000134352"},
                                  {"17", "271231"},
                                  {"21", "S/1"},
                                  {"10", "L 1"},
                                  {"22", "V"},
                                  {"716", "AIC123"}}),
            "https://id.gs1.org/01/09506000134352/22/V/10/L%201/21/S%2F1?17=271231&716=AIC123");
  // (235) is the other qualifier sequence of (01); (10) then is a data attribute.
  EXPECT_EQ(gs1DigitalLink(base, {{"01", "09506000134352"}, {"10", "L1"}, {"235", "TPX"}}),
            "https://id.gs1.org/01/09506000134352/235/TPX?10=L1");
}

}  // namespace
}  // namespace kelm
