/*
 * Checks the `size` command's readout of the default workspace, as text and as JSON, and its exit
 * statuses for usage errors and --help. cli::run is called directly with string streams, and
 * runKelm gathers its status and both streams into an Outcome.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli.h"

namespace kelm {
namespace {

// status is cli::run's return value; out and err hold what it wrote to each stream.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome runKelm(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SizeCommand, PrintsTheReadoutOfTheDefaultWorkspace) {
  const Outcome r = runKelm({"size"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "20.83 × 20.83 mm\n"
            "0.820 × 0.820 in   ·   246 × 246 px @ 300 DPI\n"
            "Version 4 · 33×33 modules\n"
            "44 / 62 bytes used\n");
  EXPECT_EQ(runKelm({}).out, r.out);  // no command means `size`
}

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

TEST(SizeCommand, UsageErrors) {
  // An unknown option or an unknown command gives 2, while --help gives 0 and lists the options.
  EXPECT_EQ(runKelm({"size", "--bogus"}).status, 2);
  EXPECT_EQ(runKelm({"frobnicate"}).status, 2);
  const Outcome help = runKelm({"size", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--json"), std::string::npos);
  EXPECT_EQ(runKelm({"--help"}).status, 0);
}

}  // namespace
}  // namespace kelm
