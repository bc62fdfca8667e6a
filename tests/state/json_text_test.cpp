/*
 * Pins the JSON writer from json_text. indentedJson must lay out every kind of value exactly as
 * nlohmann's dump(2) does. jsonDouble writes doubles that always show a fraction or an exponent
 * and parse back to the same value. Non-finite doubles become null, and malformed UTF-8 is
 * replaced with U+FFFD instead of throwing.
 */
#include "state/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelm {
namespace {

using Json = nlohmann::ordered_json;

TEST(IndentedJson, MatchesATwoSpaceWriterForEveryKindOfValue) {
  const Json value = Json::parse(R"({
    "empty object": {}, "empty array": [], "nested": {"a": [1, [2, {}], {"b": null}]},
    "text": "tab\t quote\" é", "yes": true, "no": false, "int": -42, "big": 18446744073709551615,
    "double": 0.5, "whole double": 300.0
  })");
  EXPECT_EQ(indentedJson(value), value.dump(2));
  EXPECT_EQ(indentedJson(Json::object()), "{}");
  EXPECT_EQ(indentedJson(Json(7)), "7");
}

TEST(IndentedJson, DoublesKeepAFractionAndReadBackExactly) {
  const std::pair<double, const char*> cases[] = {
      {300.0, "300.0"},
      {0.5, "0.5"},
      {-0.0, "-0.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e15, "1.0e+15"},
      {1e21, "1.0e+21"},
      {1.5e-7, "1.5e-07"},
      {1e-5, "1.0e-05"},
      {5e-324, "5.0e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(jsonDouble(value), text);
    // null does not parse back to a number, so the round trip is checked for finite values only.
    if (!std::isfinite(value)) continue;
    const Json back = Json::parse(text);
    // The float check shows why the fraction is kept: "300.0" reads back as a double, where "300"
    // would read back as an integer.
    EXPECT_TRUE(back.is_number_float()) << text;
    EXPECT_EQ(back.get<double>(), value) << text;
  }
}

TEST(IndentedJson, MalformedUtf8IsReplacedNotThrown) {
  EXPECT_EQ(indentedJson(Json("a\xFF"
                              "b")),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

}  // namespace
}  // namespace kelm
