/*
 * Runs kelm's size and log commands through runKelm and checks the status, stdout and stderr it
 * returns. Settings are changed per run with --set key=value, and --json swaps the text readout
 * for a JSON object of the same facts. In these tests, status 0 means something was shown and 2
 * means a usage error. Status 1 means there was nothing to show, with the reason on stderr after
 * the command's name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_kelm.h"

namespace kelm {
namespace {

using testing::Outcome;
using testing::runKelm;

// In the default workspace the symbol is 246 dots at 300 DPI. That gives 246 / 300 = 0.820 in, and
// 0.820 × 25.4 = 20.83 mm, so every unit line of the readout follows from one pixel count.
TEST(SizeCommand, PrintsTheReadoutOfTheDefaultWorkspace) {
  const Outcome r = runKelm({"size"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "20.83 × 20.83 mm\n"
            "0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI\n"
            "Version 4 · 33×33 modules\n"
            "44 / 62 bytes used\n"
            "Caption: 4 lines of up to 13 characters; label 20.83 × 36.41 mm (246 × 430 px)\n");
  EXPECT_EQ(runKelm({}).out, r.out);  // the headless runner's default is `size`
}

// The JSON keeps numbers as numbers (widthPx 246, dpi 300.0) beside the same formatted strings the
// text shows. The default workspace gives a null logo and an empty warnings array.
TEST(SizeCommand, JsonCarriesTheSameFactsAsNumbers) {
  const Outcome r = runKelm({"size", "--json"});
  ASSERT_EQ(r.status, 0);
  const auto json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["size"]["widthPx"], 246);
  EXPECT_EQ(json["size"]["dpi"], 300.0);
  EXPECT_EQ(json["sizeText"], "20.83 × 20.83 mm");
  EXPECT_EQ(json["description"], "Version 4 · 33×33 modules");
  EXPECT_EQ(json["byteCount"], 44);
  EXPECT_EQ(json["capacityBytes"], 62);
  EXPECT_TRUE(json["logo"].is_null());
  EXPECT_TRUE(json["warnings"].empty());
}

TEST(SizeCommand, ACodeThatCannotBeExportedShowsTheRefusalInsteadOfASize) {
  // The payload in the message is cut short with an ellipsis. The same string is expected on
  // stdout, on stderr after the "kelm size: " prefix, and in the JSON.
  const std::string refusal =
      "Unable to encode \"https://id.gs1.org/01/80614141123458/21/…\" to GS1 128 Barcode: "
      "GS1-128 carries GS1 element strings, not GS1 Digital Links; set the SGTIN format to \"GS1 "
      "element string\"";
  // The readout is printed, and without a size the command exits 1.
  const Outcome text = runKelm({"size", "--set", "workspace.mode=oneD"});
  EXPECT_EQ(text.status, 1);
  // Without a size, the refusal takes the size line and an em dash takes the unit line. The byte
  // line then shows the count with no capacity.
  EXPECT_EQ(text.out, refusal + "\n—\n44 bytes\n");
  EXPECT_EQ(text.err, "kelm size: " + refusal + "\n");

  const Outcome json = runKelm({"size", "--set", "workspace.mode=oneD", "--json"});
  EXPECT_EQ(json.status, 1);
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_TRUE(parsed["size"].is_null());
  EXPECT_EQ(parsed["refusal"], refusal);
  EXPECT_EQ(parsed["sizeText"], refusal);
  // The refusal key is present as null when nothing is refused. This raw substring match also
  // depends on the ": " spacing of the printed JSON.
  EXPECT_TRUE(runKelm({"size", "--json"}).out.find("\"refusal\": null") != std::string::npos);
}

TEST(SizeCommand, UsageErrors) {
  EXPECT_EQ(runKelm({"size", "--bogus"}).status, 2);
  EXPECT_EQ(runKelm({"frobnicate"}).status, 2);
  const Outcome help = runKelm({"size", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
  EXPECT_EQ(runKelm({"--help"}).status, 0);
}

TEST(SizeCommand, EveryWorkspaceMode) {
  const Outcome combo = runKelm({"size", "--set", "workspace.mode=combo"});
  EXPECT_EQ(combo.status, 0);
  EXPECT_EQ(combo.out.substr(0, combo.out.find('\n')), "99.06 × 56.30 mm");
  EXPECT_NE(combo.out.find("2D Version 4 · 33×33 modules · 1D GS1-128 · 167 modules wide\n"),
            std::string::npos);

  const Outcome sheet = runKelm({"size", "--set", "workspace.mode=comboSerial"});
  EXPECT_EQ(sheet.status, 0);
  // rfind with a start of 0 is a starts-with check. The A4 sheet is 210 / 25.4 × 300 = 2480.3 by
  // 297 / 25.4 × 300 = 3507.9 dots, rounded to 2480 × 3508.
  EXPECT_EQ(sheet.out.rfind("210.00 × 297.00 mm\n8.268 × 11.693 in   ·   2480 × 3508 px @ 300 DPI\n"
                            "Per cell: 2D Version 4",
                            0),
            0u);
  EXPECT_NE(sheet.out.find("\nGrid "), std::string::npos);
  EXPECT_EQ(sheet.out.find("⚠"), std::string::npos);  // 1D widths are exact

  // A zero DPI still exits 1 but keeps the symbol's facts. Only the size line turns into a dash,
  // and the reason is appended as a ⚠ line.
  const Outcome noDpi = runKelm({"size", "--set", "print.dpi=0"});
  EXPECT_EQ(noDpi.status, 1);
  EXPECT_EQ(noDpi.out.rfind("—\nVersion 4 · 33×33 modules\n44 / 62 bytes used\n"
                            "⚠  Resolution must be between 1 and 100000 DPI (got 0).\n",
                            0),
            0u);
}

// Unlike a refusal, an invalid data source leaves stdout empty and puts its message on stderr. The
// last case shows log behaving the same way.
TEST(SizeCommand, NothingToShowExitsOneWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases{
      {{"size", "--set", "data.serial="}, "SGTIN serial must not be empty"},
      {{"size", "--set", "data.kind=rawText", "--set", "data.rawText="},
       "Enter some text to encode"},
      {{"size", "--set", "workspace.mode=combo", "--set", "data.gtin=123"},
       "GTIN must be 8, 12, 13 or 14 digits"},
      {{"size", "--set", "workspace.mode=twoDSerial", "--set", "data.gtin=80614141123459"},
       "GTIN check digit is invalid"},
      {{"log", "--set", "data.kind=nsn", "--set", "data.nsn=1"},
       "NSN must be exactly 13 digits (got 1)"},
  };
  for (const auto& c : cases) {
    const Outcome r = runKelm(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// log prints one payload per line, and --numbered prefixes each line with a 1-based index and a
// tab. In comboSerial a line holds the element string and the Digital Link, separated by a space.
TEST(LogCommand, PrintsEveryPayloadOrTheNumberedText) {
  const Outcome single = runKelm({"log"});
  EXPECT_EQ(single.status, 0);
  EXPECT_EQ(single.out, "https://id.gs1.org/01/80614141123458/21/6789\n");

  const Outcome sheet = runKelm({"log", "--set", "workspace.mode=comboSerial", "--set",
                                 "serialization.count=3", "--numbered"});
  EXPECT_EQ(sheet.status, 0);
  EXPECT_EQ(sheet.out,
            "1\t(01)80614141123458(21)00001 https://id.gs1.org/01/80614141123458/21/00001\n"
            "2\t(01)80614141123458(21)00002 https://id.gs1.org/01/80614141123458/21/00002\n"
            "3\t(01)80614141123458(21)00003 https://id.gs1.org/01/80614141123458/21/00003\n");

  // For reconciliation, a combined label names each symbol's payload.
  const Outcome json = runKelm({"log", "--set", "workspace.mode=combo", "--set",
                                "data.lot=L(1)", "--json"});
  ASSERT_EQ(json.status, 0);
  // Parsed JSON is compared, so spacing and key order don't matter. The lot L(1) stays raw in the
  // element string but becomes L%281%29 in the Digital Link.
  EXPECT_EQ(nlohmann::json::parse(json.out),
            nlohmann::json::parse(R"([{"oneD": "(01)80614141123458(10)L(1)(21)6789",
              "twoD": "https://id.gs1.org/01/80614141123458/10/L%281%29/21/6789"}])"));

  // The prefix is put in front of each running serial, here five digits counting from 00001.
  const Outcome nsn =
      runKelm({"log", "--set", "workspace.mode=oneDSerial", "--set", "data.kind=nsn", "--set",
               "serialization.count=2", "--set", "serialization.prefix=NSN-"});
  EXPECT_EQ(nsn.out, "NSN-00001\nNSN-00002\n");
}

}  // namespace
}  // namespace kelm
