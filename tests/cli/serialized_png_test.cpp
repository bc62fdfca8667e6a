// The PNG of a serialized workspace is the run's first item: what zxing-cpp reads from the file
// `kelm export` writes is the first line `kelm log` states (both codes of a combined label).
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

std::vector<std::string> withSets(std::vector<std::string> args,
                                  const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    args.push_back("--set");
    args.push_back(set);
  }
  return args;
}

TEST(SerializedPng, IsTheRunsFirstItemAsTheLogStatesIt) {
  struct Case {
    std::vector<std::string> sets;
    ZXing::BarcodeFormat oneD;  // None for a run without a 1D code
    ZXing::BarcodeFormat twoD;
  };
  const Case cases[] = {
      {{"workspace.mode=twoDSerial"}, ZXing::BarcodeFormat::None, ZXing::BarcodeFormat::QRCode},
      {{"workspace.mode=twoDSerial", "workspace.twoDSymbology=dataMatrix",
        "serialization.start=42"},
       ZXing::BarcodeFormat::None, ZXing::BarcodeFormat::DataMatrix},
      {{"workspace.mode=twoDSerial", "data.kind=rawText", "data.rawText=BOX-"},
       ZXing::BarcodeFormat::None, ZXing::BarcodeFormat::QRCode},
      {{"workspace.mode=oneDSerial", "data.sgtinFormat=elementString"},
       ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::None},
      {{"workspace.mode=comboSerial", "serialization.start=7"}, ZXing::BarcodeFormat::Code128,
       ZXing::BarcodeFormat::QRCode},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sets.front() + (c.sets.size() > 1 ? " " + c.sets[1] : ""));
    const testing::ChildOutcome log =
        testing::runBinary(KELM_BINARY, withSets({"log", "--json"}, c.sets));
    ASSERT_EQ(log.status, kExitOk) << log.err;
    const nlohmann::json first = nlohmann::json::parse(log.out).at(0);
    const std::string png = (dir / "s.png").string();
    const testing::ChildOutcome exported =
        testing::runBinary(KELM_BINARY, withSets({"export", "-o", png}, c.sets));
    ASSERT_EQ(exported.status, kExitOk) << exported.err;
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    const bool combined = first.is_object();
    if (c.twoD != ZXing::BarcodeFormat::None) {
      const test::Scan scan = test::scan(image, c.twoD);
      ASSERT_TRUE(scan.valid);
      EXPECT_EQ(scan.text, combined ? first.at("twoD").get<std::string>() : first.get<std::string>());
    }
    if (c.oneD != ZXing::BarcodeFormat::None) {
      const test::Scan scan = test::scan(image, c.oneD);
      ASSERT_TRUE(scan.valid);
      EXPECT_EQ(scan.symbologyIdentifier, "]C1");
      // The log's element string without its parentheses (the serial is last: no FNC1 inside).
      std::string elements =
          combined ? first.at("oneD").get<std::string>() : first.get<std::string>();
      std::erase_if(elements, [](char ch) { return ch == '(' || ch == ')'; });
      EXPECT_EQ(scan.bytes, elements);
    }
  }
}

}  // namespace
}  // namespace kelm::cli
