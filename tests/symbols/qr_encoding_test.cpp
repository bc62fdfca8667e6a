// Every QR Code Kelm draws is the one zint draws when left to choose the mask itself, although
// the mask is now chosen here; and scanners read it.
#include "symbols/qr_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/encode_config.h"
#include "support/random_text.h"
#include "support/scan_modules.h"
#include "support/zint_qr.h"
#include "symbols/barcode_factory.h"
#include "symbols/qr_capacity.h"

namespace kelm {
namespace {

using testing::zintQr;
using testing::ZintQrRequest;

constexpr QrEcLevel kLevels[] = {QrEcLevel::low, QrEcLevel::medium, QrEcLevel::quartile,
                                 QrEcLevel::high};
constexpr int kVersions[] = {1, 2, 6, 7, 10, 20, 27, 40};
// Letters and punctuation outside the alphanumeric set: byte mode throughout.
constexpr std::string_view kByteText = "abcdefghijklmnopqrstuvwxyz.,;-_/ ";

struct OracleCase {
  std::string data;
  bool gs1 = false;
  std::optional<int> version;  // forced; none to let the version follow the data
  int expectedVersion = 0;     // the version the symbol must come out at; 0 for any
};

std::string gs1Long(int companyFields) {
  std::string data = "[01]09506000134352[10]LOT42";
  for (int field = 0; field < companyFields; ++field) {
    data += "[" + std::to_string(91 + field) + "]" +
            testing::randomText(90 - field, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-./");
  }
  return data;
}

std::vector<OracleCase> cases(QrEcLevel level) {
  std::vector<OracleCase> out = {
      {"1"},
      {"HELLO WORLD"},
      {"0123456789012345678901234567890123456789"},
      {"HTTPS://EXAMPLE.COM/ITEM/ABC-123"},
      {"Grüße aus Köln – 10 € je Stück"},
      {"https://id.gs1.org/01/09506000134352/10/LOT42?17=261231"},
      {std::string(700, '7')},
      {testing::randomText(400, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:")},
      {"[01]09506000134352[17]261231[10]LOT42[21]ABC123", true},
      {"[01]09506000134352[21]12345", true, 7, 7},
      {"[01]09506000134352[17]261231[10]LOT42[21]ABC123", true, 27, 27},
      {"[01]09506000134352[21]S", true, 40, 40},
      {gs1Long(2), true},
      {gs1Long(9), true},
  };
  for (int version : kVersions) {
    // The smallest byte count past the version before: the data lands on `version` itself.
    const int bytes = version == 1 ? 3 : QrCapacity::byteCapacity(version - 1, level) + 1;
    out.push_back({testing::randomText(bytes, kByteText), false, std::nullopt, version});
    out.push_back({"Kelm " + std::to_string(version), false, version, version});
  }
  return out;
}

// The mask a symbol was drawn with, read from its format information next to the top-left
// finder: bits 0–5 down column 8, then (7, 8), (8, 8), (8, 7), then bits 9–14 leftwards along
// row 8 from column 5. The mask is bits 10–12 once the fixed 0x5412 pattern is removed.
int drawnMask(const ModuleMatrix& symbol) {
  int format = 0;
  auto bit = [&](int index, int row, int column) {
    if (symbol.at(row, column)) format |= 1 << index;
  };
  for (int i = 0; i < 6; ++i)
    bit(i, i, 8);
  bit(6, 7, 8);
  bit(7, 8, 8);
  bit(8, 8, 7);
  for (int i = 9; i < 15; ++i)
    bit(i, 8, 14 - i);
  return ((format ^ 0x5412) >> 10) & 7;
}

TEST(QrEncoding, EveryQrCodeIsZintsOwnDrawing) {
  std::set<int> masks;
  std::set<int> versions;
  int symbols = 0;
  for (QrEcLevel level : kLevels) {
    for (const OracleCase& c : cases(level)) {
      SCOPED_TRACE(::testing::Message() << "level " << levelIndex(level) << ", version "
                                        << c.version.value_or(0) << ", " << c.data.substr(0, 48));
      const EncodedSymbol kelm = BarcodeFactory::qr(level, c.version, c.gs1).encode(c.data);
      const ModuleMatrix zint = zintQr(kelm.payload, {.gs1 = c.gs1,
                                                      .level = levelIndex(level) + 1,
                                                      .version = c.version.value_or(0),
                                                      .option3 = 0,
                                                      // Text beyond ASCII is marked UTF-8.
                                                      .eci = marksUtf8(Symbology::qrCode, c.data,
                                                                       c.gs1)
                                                                 ? 26
                                                                 : 0});
      ASSERT_EQ(kelm.modules, zint);
      const int version = (kelm.modules.rows - 17) / 4;
      if (c.expectedVersion != 0) {
        EXPECT_EQ(version, c.expectedVersion);
      }
      versions.insert(version);
      masks.insert(drawnMask(kelm.modules));
      ++symbols;
    }
  }
  EXPECT_EQ(symbols, 4 * 30);
  // The table reaches every version asked for and makes zint choose most of the masks.
  for (int version : kVersions)
    EXPECT_TRUE(versions.count(version)) << version;
  EXPECT_GE(masks.size(), 7u);
}

TEST(QrEncoding, AForcedMaskIsDrawnAsAsked) {
  for (int mask = 0; mask < 8; ++mask) {
    const ZintRequest request{BARCODE_QRCODE, DATA_MODE, 2, 0, (mask + 1) << 8};
    const ModuleMatrix symbol = QrEncoding::encode(request, "HELLO WORLD");
    EXPECT_EQ(drawnMask(symbol), mask);
    EXPECT_EQ(symbol, zintQr("HELLO WORLD", {.level = 2, .option3 = (mask + 1) << 8}));
  }
}

TEST(QrEncoding, OnlyDrawsQrCode) {
  const ZintRequest request{BARCODE_DATAMATRIX, DATA_MODE};
  EXPECT_THROW(QrEncoding::encode(request, "HELLO"), std::invalid_argument);
}

struct ScanCase {
  std::string data;
  QrEcLevel level;
  std::optional<int> version;
  std::string ecLevel;
};

TEST(QrEncoding, ScannersReadTheSymbols) {
  const std::string longText = testing::randomText(2300, kByteText);
  const ScanCase scans[] = {
      {"HELLO WORLD", QrEcLevel::medium, std::nullopt, "M"},
      {"Grüße aus Köln – 10 € je Stück", QrEcLevel::quartile, 7, "Q"},
      {"https://id.gs1.org/01/09506000134352/10/LOT42", QrEcLevel::high, 20, "H"},
      {longText, QrEcLevel::low, std::nullopt, "L"},
  };
  for (const ScanCase& c : scans) {
    const EncodedSymbol symbol = BarcodeFactory::qr(c.level, c.version).encode(c.data);
    const testing::ModuleScan scan =
        testing::scanModules(symbol.modules, ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(scan.valid) << c.data.substr(0, 40);
    EXPECT_EQ(scan.text, c.data);
    EXPECT_EQ(scan.ecLevel, c.ecLevel);
  }
  // GS1 QR Code: FNC1 first, read as GS1 data.
  const EncodedSymbol gs1 = BarcodeFactory::qr(QrEcLevel::medium, std::nullopt, true)
                                .encode("[01]09506000134352[17]261231[10]LOT42[21]ABC123");
  const testing::ModuleScan scan = testing::scanModules(gs1.modules, ZXing::BarcodeFormat::QRCode);
  ASSERT_TRUE(scan.valid);
  EXPECT_EQ(scan.symbologyIdentifier, "]Q3");
  EXPECT_NE(scan.text.find("0109506000134352"), std::string::npos) << scan.text;
}

}  // namespace
}  // namespace kelm
