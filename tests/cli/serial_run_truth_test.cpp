// What a serialized run prints, read back from the files `kelm export` writes with zxing-cpp: the
// PNG is the run's first item as `kelm log` states it (both codes of a combined label), and a
// list row's blank lot or expiry cell carries the design's value.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <nlohmann/json.hpp>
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

using kelm::testing::twoDSquare;
using kelm::testing::withSets;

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
      const test::Scan scan =
          test::scan(c.oneD == ZXing::BarcodeFormat::None ? twoDSquare(image) : image, c.twoD);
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

TEST(SerialListRows, ABlankLotOrExpiryCellCarriesTheDesignsValue) {
  TempDir dir;
  struct Case {
    std::string rows;  // after the header "serial,lot,expiry"
    std::string bytes;  // the Data Matrix's first item, FNC1 as GS
  };
  const Case cases[] = {
      {"Q-2,,\n", "0180614141123458" "17271231" "10DESIGNLOT\x1D" "21Q-2"},
      {"Q-3,L9,\n", "0180614141123458" "17271231" "10L9\x1D" "21Q-3"},
      {"Q-4,,260101\n", "0180614141123458" "17260101" "10DESIGNLOT\x1D" "21Q-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string list = (dir / "list.csv").string();
    std::ofstream(list) << "serial,lot,expiry\n" << c.rows;
    const std::vector<std::string> sets = {
        "workspace.mode=twoDSerial", "workspace.twoDSymbology=dataMatrix",
        "data.sgtinFormat=elementString", "data.lot=DESIGNLOT", "data.expiry=271231",
        "serialization.source=list", "serialization.listPath=" + list};
    const std::string png = (dir / "first.png").string();
    const testing::ChildOutcome exported =
        testing::runBinary(KELM_BINARY, withSets({"export", "-o", png}, sets));
    ASSERT_EQ(exported.status, kExitOk) << exported.err;
    const test::Scan scan =
        test::scan(twoDSquare(QImage(QString::fromStdString(png))), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.symbologyIdentifier, "]d2");
    EXPECT_EQ(scan.bytes, c.bytes);
  }
}

}  // namespace
}  // namespace kelm::cli
