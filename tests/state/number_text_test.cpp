/*
 * Pins three conversions used for typed numbers. parseDecimalText accepts an optional sign, digits
 * with an optional point (".5" and "5." both count), an optional exponent and surrounding
 * whitespace. It refuses anything else, including nan, infinity, hex and values beyond a double.
 * parseIntegerText takes signed digits only and, on overflow, either clamps or refuses depending
 * on its IntegerOverflow argument. truncateToInt64 drops the fraction and clamps to the int64
 * range.
 */
#include "state/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace kelm {
namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(DecimalText, AcceptsDecimalNumbersOnly) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"600", 600.0},
      {"-0.5", -0.5},
      {"+2.5", 2.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1.5e3", 1500.0},
      {"1E-2", 0.01},
      {" 7.25\t", 7.25},
      {"0.30000000000000004", 0.30000000000000004},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"1,5", std::nullopt},
      {"600 dpi", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parseDecimalText(text), expected) << '"' << text << '"';
  }
}

TEST(IntegerText, AcceptsSignedDigitsAndHandlesOverflowAsAsked) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> saturated;
    std::optional<std::int64_t> strict;
  };
  const Case cases[] = {
      {"12", 12, 12},
      {"+12", 12, 12},
      {"-7", -7, -7},
      {" 00042 ", 42, 42},
      {"9223372036854775807", kMax, kMax},
      {"-9223372036854775808", kMin, kMin},
      {"9223372036854775808", kMax, std::nullopt},
      {"-99999999999999999999", kMin, std::nullopt},
      {"12.0", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x1F", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseIntegerText(c.text, IntegerOverflow::saturate), c.saturated) << c.text;
    EXPECT_EQ(parseIntegerText(c.text, IntegerOverflow::reject), c.strict) << c.text;
  }
}

TEST(TruncateToInt64, TruncatesTowardZeroAndSaturates) {
  const std::pair<double, std::int64_t> cases[] = {
      {10.9, 10},
      {-10.9, -10},
      {0.999, 0},
      {-0.0, 0},
      {1e30, kMax},
      {-1e30, kMin},
      {9223372036854775808.0, kMax},
      {-9223372036854775808.0, kMin},
      {9007199254740993.0, 9007199254740992},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(truncateToInt64(value), expected) << value;
}

}  // namespace
}  // namespace kelm
