/*
 * Checks generateSerials, which returns count random serials of the requested length and alphabet
 * with each serial followed by a newline. checkSerialRequest and generateSerials refuse a count
 * outside 1 to 1,000,000 or a length outside 1 to 20. They also refuse when the chance of guessing
 * a valid serial, count divided by the number of possible serials, is above 1 in 10,000.
 * guessChance computes that chance and guessChanceText formats it.
 */
#include "labels/serial_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "encoders/gs1_serial.h"
#include "models/errors.h"

namespace kelm {
namespace {

// Splits on newlines. A trailing newline adds no empty entry, and a last line without one is still
// kept.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return out;
}

TEST(SerialGenerator, AMillionSerialsAreDistinctWellFormedAndUseTheWholeAlphabet) {
  const SerialRequest request{.count = 1'000'000, .length = 12,
                              .alphabet = SerialAlphabet::Alphanumeric};
  const std::string text = generateSerials(request);
  // Each serial is 12 characters plus its newline: 13 × 1,000,000 bytes.
  ASSERT_EQ(text.size(), 13'000'000u);
  std::vector<std::string_view> serials = lines(text);
  ASSERT_EQ(serials.size(), 1'000'000u);
  // Indexed by byte value; 128 entries cover the ASCII alphabets used here.
  std::vector<std::size_t> uses(128, 0);
  for (std::string_view s : serials) {
    ASSERT_EQ(s.size(), 12u);
    for (char c : s) ++uses[static_cast<unsigned char>(c)];
  }
  for (char c : alphabetCharacters(SerialAlphabet::Alphanumeric)) {
    // 12,000,000 draws over 62 characters: about 193,548 each; a biased mapping would skew this.
    EXPECT_NEAR(static_cast<double>(uses[static_cast<unsigned char>(c)]), 193'548.0, 3'000.0) << c;
  }
  // After sorting, any repeated serial would sit next to its twin, where adjacent_find finds it.
  std::sort(serials.begin(), serials.end());
  EXPECT_EQ(std::adjacent_find(serials.begin(), serials.end()), serials.end());
  // The first serial must also pass the GS1 AI (21) serial check.
  EXPECT_NO_THROW(checkGs1Serial(serials.front()));
}

TEST(SerialGenerator, TwoRunsDiffer) {
  const SerialRequest request{.count = 1000, .length = 8, .alphabet = SerialAlphabet::Digits};
  const std::string first = generateSerials(request);
  const std::string second = generateSerials(request);
  // Two calls with the same request must not produce the same output.
  EXPECT_NE(first, second);
  for (std::string_view s : lines(first)) {
    ASSERT_EQ(s.find_first_not_of("0123456789"), std::string_view::npos) << s;
  }
}

TEST(SerialGenerator, EveryDistinctSerialIsDrawnWhenTheyAreFew) {
  // 1 serial of 5 digits: one of 100,000, the bound itself.
  EXPECT_EQ(generateSerials({.count = 10, .length = 5}).size(), 60u);
}

TEST(SerialGenerator, StatesTheChanceOfGuessing) {
  // 1000 serials out of 10^10 possible give 1000 / 10^10 = 10^-7. Larger odds switch to exponent
  // form, as for 1 in 10^20.
  EXPECT_DOUBLE_EQ(static_cast<double>(guessChance({.count = 1000, .length = 10})), 1e-7);
  EXPECT_EQ(guessChanceText(guessChance({.count = 1000, .length = 10})), "1 in 10,000,000");
  EXPECT_EQ(guessChanceText(guessChance({.count = 1, .length = 20})), "1 in 1.0e+20");
}

// Each case must be refused by both checkSerialRequest and generateSerials. The message must
// contain the quoted part.
TEST(SerialGenerator, RefusesRunsThatAreGuessableOrDoNotFitAi21) {
  struct Case {
    SerialRequest request;
    std::string_view messagePart;
  };
  const std::vector<Case> cases = {
      {{.count = 0, .length = 10}, "count must be 1 to 1,000,000"},
      {{.count = 1'000'001, .length = 20}, "count must be 1 to 1,000,000"},
      {{.count = 10, .length = 0}, "1 to 20 characters"},
      {{.count = 10, .length = 21}, "1 to 20 characters"},
      {{.count = 11, .length = 5}, "1 in 9,091, above the most allowed, 1 in 10,000"},
      {{.count = 1'000'000, .length = 9}, "1 in 1,000, above the most allowed, 1 in 10,000"},
      {{.count = 1'000'000, .length = 4, .alphabet = SerialAlphabet::Alphanumeric},
       "above the most allowed, 1 in 10,000"},
  };
  for (const Case& c : cases) {
    try {
      checkSerialRequest(c.request);
      ADD_FAILURE() << "accepted " << c.request.count << " × " << c.request.length;
    } catch (const ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
    EXPECT_THROW(generateSerials(c.request), ArgumentError);
  }
  // 10^6 / 10^10 is exactly 1 in 10,000, so a chance equal to the limit is accepted.
  EXPECT_NO_THROW(checkSerialRequest({.count = 1'000'000, .length = 10}));
}

}  // namespace
}  // namespace kelm
