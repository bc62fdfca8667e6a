// Text beyond ASCII in QR Code and Data Matrix is marked as UTF-8 with ECI 26, as zxing-cpp reads
// the PNG `kelm export` writes: its symbology identifier names the ECI protocol and the text comes
// back whole. ASCII text and GS1 symbols stay without an ECI.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "models/app_settings.h"
#include "support/run_binary.h"
#include "support/scan.h"
#include "support/export_args.h"
#include "support/temp_dir.h"

namespace kelm::cli {
namespace {

using kelm::testing::TempDir;

TEST(Eci, TextBeyondAsciiIsMarkedUtf8AndGs1StaysWithout) {
  struct Case {
    std::vector<std::string> sets;
    ZXing::BarcodeFormat format;
    std::string aim;  // zxing-cpp 1.4 reports the ECI by its flag, later versions by "]Q2"/"]d4" too
    bool eci;
    std::string text;
  };
  const std::vector<std::string> qr = {"workspace.mode=twoD", "data.kind=rawText"};
  const std::vector<std::string> dm = {"workspace.mode=twoD", "data.kind=rawText",
                                       "workspace.twoDSymbology=dataMatrix"};
  const auto with = [](std::vector<std::string> sets, const std::string& more) {
    sets.push_back(more);
    return sets;
  };
  const Case cases[] = {
      {with(qr, "data.rawText=Zoë €5"), ZXing::BarcodeFormat::QRCode, "]Q1", true, "Zoë €5"},
      {with(dm, "data.rawText=Zoë €5"), ZXing::BarcodeFormat::DataMatrix, "]d1", true, "Zoë €5"},
      {with(qr, "data.rawText=Zoe 5"), ZXing::BarcodeFormat::QRCode, "]Q1", false, "Zoe 5"},
      {with(dm, "data.rawText=Zoe 5"), ZXing::BarcodeFormat::DataMatrix, "]d1", false, "Zoe 5"},
      {{"workspace.mode=twoD", "data.sgtinFormat=elementString"}, ZXing::BarcodeFormat::QRCode,
       "]Q3", false, ""},
      {{"workspace.mode=twoD", "data.sgtinFormat=elementString",
        "workspace.twoDSymbology=dataMatrix"},
       ZXing::BarcodeFormat::DataMatrix, "]d2", false, ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sets.back());
    std::vector<std::string> args{"export", "-o", (dir / "x.png").string()};
    for (const std::string& set : c.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    const testing::ChildOutcome r = testing::runBinary(KELM_BINARY, args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const QImage png(QString::fromStdString((dir / "x.png").string()));
    const QImage page = kelm::testing::twoDSquare(png);
    const test::Scan scan = test::scan(page, c.format);
    ASSERT_TRUE(scan.valid);
    const std::string withEci = c.aim == "]Q1" ? "]Q2" : c.aim == "]d1" ? "]d4" : c.aim;
    EXPECT_TRUE(scan.symbologyIdentifier == c.aim ||
                (c.eci && scan.symbologyIdentifier == withEci))
        << scan.symbologyIdentifier;
    EXPECT_EQ(scan.hasEci, c.eci);
    if (!c.text.empty()) {
      EXPECT_EQ(scan.text, c.text);
    }
  }
}

}  // namespace
}  // namespace kelm::cli
