// Settings a workspace does not use are stated in the readout, and the exported file is what the
// readout says instead: read back with zxing-cpp from the PNG `kelm export` writes.
#include <gtest/gtest.h>

#include <QImage>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "support/run_binary.h"
#include "support/scan.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

using kelm::testing::TempDir;

// Each case passes the same --set pairs to `size --json` and to `export`. One warning must contain
// the case's `says` phrase, and the PNG must scan in the stated format with the stated AIM
// identifier and, where given, the stated text.
TEST(SettingsInUse, TheReadoutSaysWhatTheWorkspaceUsesInsteadAndTheFileAgrees) {
  struct Case {
    std::vector<std::string> sets;
    std::string says;
    ZXing::BarcodeFormat format;
    std::string aim;   // the symbol the file holds
    std::string text;  // what it reads
  };
  // The first case has empty text, so only the ]C1 identifier, which marks GS1-128, is checked and
  // not the content.
  const Case cases[] = {
      {{"workspace.mode=combo", "workspace.oneDSymbology=code128"},
       "The combined label's 1D code is GS1-128, whatever workspace.oneDSymbology says",
       ZXing::BarcodeFormat::Code128, "]C1", ""},
      {{"workspace.mode=combo", "data.kind=rawText", "data.rawText=HELLO"},
       "The combined label is made from the SGTIN fields", ZXing::BarcodeFormat::QRCode, "]Q1",
       "https://id.gs1.org/01/80614141123458/21/6789"},
      {{"workspace.mode=oneDSerial", "workspace.oneDSymbology=code39", "data.kind=nsn"},
       "encodes the running numbers alone, without the NSN 9515-00-003-6945",
       ZXing::BarcodeFormat::Code39, "]A0", "00001"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> size{"size", "--json"};
    std::vector<std::string> exported{"export", "-o", (dir / "x.png").string()};
    for (const std::string& set : c.sets) {
      // Each --set goes to both commands, so the readout and the file describe one and the same
      // workspace.
      for (auto* args : {&size, &exported}) {
        args->push_back("--set");
        args->push_back(set);
      }
    }
    const testing::ChildOutcome readout = testing::runBinary(KELM_BINARY, size);
    ASSERT_EQ(readout.status, kExitOk) << readout.err;
    const nlohmann::json warnings = nlohmann::json::parse(readout.out).at("warnings");
    bool said = false;
    // Any warning containing the phrase is enough; the order and number of warnings are not
    // checked.
    for (const auto& w : warnings) said = said || w.get<std::string>().find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << warnings.dump();
    const testing::ChildOutcome file = testing::runBinary(KELM_BINARY, exported);
    ASSERT_EQ(file.status, kExitOk) << file.err;
    const test::Scan scan =
        test::scan(QImage(QString::fromStdString((dir / "x.png").string())), c.format);
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.symbologyIdentifier, c.aim);
    // An empty expected text skips the content comparison.
    if (!c.text.empty()) EXPECT_EQ(scan.text, c.text);
  }
  // Every setting in use: nothing said.
  const testing::ChildOutcome plain = testing::runBinary(KELM_BINARY, {"size", "--json"});
  // A parse error here would throw and fail the test, since the exit status is not checked first.
  EXPECT_EQ(nlohmann::json::parse(plain.out).at("warnings").size(), 0u) << plain.out;
}

}  // namespace
}  // namespace kelm::cli
