// GS1 data through the command line: what GS1 forbids is one clear message and exit 1 from both
// `size` and `export`, with nothing written; what GS1 allows exports.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_kelm.h"
#include "support/export_args.h"
#include "support/temp_dir.h"

namespace kelm {
namespace {

using testing::Outcome;
using testing::runKelm;
using testing::TempDir;
using testing::withSets;

// Each forbidden case runs through both `size` and `export`. Each run must exit 1 with stderr
// exactly "kelm <command>: " plus the case's message and one line break. The output path must
// still not exist afterwards, so the refusal comes before anything is written.
TEST(Gs1Commands, WhatGs1ForbidsIsRefusedByNameBeforeAnythingIsWritten) {
  // `name` only labels failures through SCOPED_TRACE. `sets` are the settings handed to withSets
  // for both commands. `message` is the expected text after the command prefix.
  const struct {
    const char* name;
    std::vector<std::string> sets;
    std::string message;
  } cases[] = {
      {"month 13", {"data.expiry=251301"}, "AI (17) expiry date: month 13 does not exist."},
      {"a lot of 21 characters",
       {"data.lot=ABCDEFGHIJKLMNOPQRSTU"},
       "AI (10) batch/lot takes 1 to 20 characters; \"ABCDEFGHIJKLMNOPQRSTU\" has 21."},
      {"an AI GS1 does not have", {"data.extraAis=(23)1"}, "(23) is not a GS1 Application Identifier."},
      {"an AI without the AI it needs",
       {"data.extraAis=(254)A1"},
       "AI (254) needs AI (414) location GLN in the same code"},
      {"a country ISO 3166 does not have",
       {"data.extraAis=(422)999"},
       "AI (422) country of origin: 999 is not an ISO 3166 country code."},
      {"an AI a Digital Link may not carry",
       {"data.extraAis=(8200)https://example.com"},
       "AI (8200) product URL may not be in a GS1 Digital Link with AI (01) GTIN: GS1 does not "
       "allow it as a data attribute; carry these AIs as a GS1 element string instead"},
      {"further AIs that are not an element string",
       {"data.extraAis=11)250101"},
       "Further AIs: A GS1 Application Identifier is 2 to 4 digits in parentheses, such as (10): "
       "\"11)250101\" does not start with one"},
      {"GS1-128 over 48 characters",
       {"workspace.mode=oneD", "data.sgtinFormat=elementString", "data.lot=ABCDEFGHIJKLMNOPQRST",
        "data.serial=ABCDEFGHIJKLMNOPQRST"},
       "GS1-128 holds at most 48 data characters (AIs and values); this element string has 60. "
       "Carry it in GS1 DataMatrix or GS1 QR Code, or leave AIs out."},
  };
  // Each case gets its own TempDir, so a file written by an earlier case cannot make a later
  // existence check pass or fail.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string out = (std::filesystem::path(dir.path()) / "code.png").string();
    // The expected stderr is built from args[0], so these checks rely on the subcommand name
    // staying the first element of what withSets returns.
    for (const auto& args : {withSets({"size"}, c.sets), withSets({"export", "-o", out}, c.sets)}) {
      const Outcome r = runKelm(args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.err, "kelm " + args[0] + ": " + c.message + "\n");
    }
    // This is checked once, after both commands have run. Only the export run names `out`, so this
    // is what catches a partial write by a refused export.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // An element string typed as text follows the same rules in GS1-128.
  TempDir dir;
  // The raw text is an element string typed by hand in oneD mode, so it reaches the GS1-128
  // checks. Its (21) has none of (01), (03) or (8006) beside it.
  const Outcome orphan = runKelm(withSets(
      {"export", "-o", (std::filesystem::path(dir.path()) / "a.png").string()},
      {"workspace.mode=oneD", "data.kind=rawText", "data.rawText=(21)6789"}));
  EXPECT_EQ(orphan.status, 1);
  EXPECT_EQ(orphan.err,
            "kelm export: AI (21) serial number needs AI (01) GTIN or AI (03) or AI (8006) in the "
            "same code\n");
}

// The same AIs (716) and (7011) are exported three ways: the default 2D design, a 2D element
// string, and a oneD element string. Each must exit 0 and leave a file.
TEST(Gs1Commands, AisNewerThanZintExportInEveryFormat) {
  for (const std::vector<std::string>& sets :
       {std::vector<std::string>{"data.extraAis=(716)AIC1(7011)250131"},
        {"data.extraAis=(716)AIC1(7011)250131", "data.sgtinFormat=elementString"},
        {"data.extraAis=(716)AIC1(7011)250131", "workspace.mode=oneD",
         "data.sgtinFormat=elementString"}}) {
    TempDir dir;
    const std::string out = (std::filesystem::path(dir.path()) / "code.png").string();
    const Outcome r = runKelm(withSets({"export", "-o", out}, sets));
    EXPECT_EQ(r.status, 0) << sets.back() << ": " << r.err;
    EXPECT_TRUE(std::filesystem::exists(out)) << sets.back();
  }
}

// These serials hold parentheses and punctuation that could be taken for AI markers in an element
// string. Each must export in oneD mode to a non-empty file. std::filesystem::file_size throws if
// the file is missing, which also fails the test.
TEST(Gs1Commands, EverySerialGs1AllowsExportsInGs1_128) {
  for (const std::string serial : {"(7)", "A(B)C", "!\"%&'()*+,-./:;<=>?_"}) {
    TempDir dir;
    const std::string out = (std::filesystem::path(dir.path()) / "code.png").string();
    const Outcome r = runKelm(withSets(
        {"export", "-o", out},
        {"workspace.mode=oneD", "data.sgtinFormat=elementString", "data.serial=" + serial}));
    EXPECT_EQ(r.status, 0) << serial << ": " << r.err;
    EXPECT_GT(std::filesystem::file_size(out), 0u) << serial;
  }
}

// `log` must print the data as an element string with each AI in parentheses, and the lot's own
// "(1)" must be kept verbatim.
TEST(Gs1Commands, ReadoutAndLogNameTheGs1DataAsPeopleReadIt) {
  const std::vector<std::string> sets{"workspace.twoDSymbology=dataMatrix",
                                      "data.sgtinFormat=elementString", "data.lot=L(1)",
                                      "data.expiry=271200"};
  const Outcome log = runKelm(withSets({"log"}, sets));
  EXPECT_EQ(log.status, 0);
  EXPECT_EQ(log.out, "(01)80614141123458(17)271200(10)L(1)(21)6789\n");

  const Outcome size = runKelm(withSets({"size", "--json"}, sets));
  ASSERT_EQ(size.status, 0) << size.err;
  const auto json = nlohmann::json::parse(size.out);
  // FNC1, 13 pairs of digits up to the lot's AI, "L(1)", a separator, 3 pairs: 22 codewords.
  EXPECT_EQ(json["description"], "GS1 DataMatrix 20×20");
  EXPECT_EQ(json["countUnit"], "codewords");
  EXPECT_EQ(json["byteCount"], 22);
  EXPECT_EQ(json["capacityBytes"], 22);
}

}  // namespace
}  // namespace kelm
