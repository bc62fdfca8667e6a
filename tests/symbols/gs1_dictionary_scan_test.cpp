// Every AI of GS1's syntax dictionary, in an element string that keeps all its rules, is encoded
// (zint lays out what Kelm has checked, AIs newer than zint included) and a scanner reads back the
// same AIs and values under the GS1 AIM identifier.
#include <gtest/gtest.h>

#include "encoders/gs1/carried_dictionary.h"
#include "encoders/gs1/element_rules.h"
#include "support/gs1_dictionary_cases.h"
#include "support/scan_modules.h"
#include "symbols/barcode_factory.h"

namespace kelm {
namespace {

Gs1Elements scanned(const EncodedSymbol& symbol, ZXing::BarcodeFormat format,
                    std::string_view aim) {
  const testing::ModuleScan scan = testing::scanModules(symbol.modules, format);
  EXPECT_TRUE(scan.valid) << symbol.payload;
  EXPECT_EQ(scan.symbologyIdentifier, aim) << symbol.payload;
  return testing::readScannedElements(gs1Dictionary(), scan.bytes);
}

TEST(Gs1DictionaryScan, EveryAiDecodesBackExactly) {
  const Gs1SyntaxDictionary& dictionary = gs1Dictionary();
  const BarcodeEncoder dataMatrix = BarcodeFactory::build(Symbology::dataMatrix, std::nullopt, true);
  std::size_t decoded = 0;
  for (const std::string& ai : testing::everyAi(dictionary)) {
    const auto elements = testing::withRequisites(
        dictionary, {{ai, testing::validValue(*dictionary.find(ai))}});
    ASSERT_TRUE(elements) << ai;
    const Gs1Elements ordered = gs1Ordered(*elements);
    const EncodedSymbol symbol = dataMatrix.encode(gs1Bracketed(ordered));
    EXPECT_EQ(scanned(symbol, ZXing::BarcodeFormat::DataMatrix, "]d2"), ordered) << ai;
    ++decoded;
  }
  std::cout << "[ table    ] " << decoded << " AIs encoded and read back\n";
}

// The AIs zint 2.11 predates, in each GS1 symbology Kelm draws.
TEST(Gs1DictionaryScan, AisNewerThanZintEncodeInEverySymbology) {
  const Gs1Elements elements{{"01", "09506000134352"},
                             {"7011", "250131"},
                             {"716", "AIC1"},
                             {"717", "SR4"},
                             {"21", "S1"}};
  const std::string data = gs1Bracketed(elements);
  const struct {
    BarcodeEncoder encoder;
    ZXing::BarcodeFormat format;
    std::string aim;
  } cases[] = {
      {BarcodeFactory::build(Symbology::dataMatrix, std::nullopt, true),
       ZXing::BarcodeFormat::DataMatrix, "]d2"},
      {BarcodeFactory::build(Symbology::qrCode, QrEcLevel::medium, true),
       ZXing::BarcodeFormat::QRCode, "]Q3"},
      {BarcodeFactory::build(Symbology::gs1_128), ZXing::BarcodeFormat::Code128, "]C1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanned(c.encoder.encode(data), c.format, c.aim), elements) << c.aim;
  }
  // What GS1 forbids is refused before zint is asked, whatever zint itself would allow.
  try {
    cases[0].encoder.encode("[01]09506000134352[254]A1");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "AI (254) needs AI (414) location GLN in the same code");
  }
}

}  // namespace
}  // namespace kelm
