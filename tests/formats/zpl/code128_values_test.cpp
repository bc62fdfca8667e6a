// ^BC mode N text read back by ZPL's own table of invocation codes: it must name exactly the
// symbol characters zint drew (start, code set changes, FNC1s, data), so a printer draws the
// symbol the readout measured. The ZPL renderer the other tests use mis-draws ">5" (CODE C after
// subset B), so the code set changes are checked here against the table itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/zpl/code128_values.h"
#include "formats/zpl/zpl_error.h"
#include "symbols/barcode_factory.h"

namespace kelm {
namespace {

// The symbol characters a printer encodes for ^BC mode N field data, by ZPL's table: ">9", ">:"
// and ">;" start subsets A, B and C; subsets A and C take digit pairs, B characters; "><", ">0"
// and ">=" are 62, 30 and 94; ">1" … ">8" are 95 … 102, of which 99, 100 and 101 change the
// subset to C, B and A (100 in B and 101 in A being FNC4).
std::vector<int> printerValues(const std::string& text) {
  std::vector<int> values;
  char subset = 'B';
  std::size_t i = 0;
  if (text.starts_with(">9")) subset = 'A';
  if (text.starts_with(">;")) subset = 'C';
  values.push_back(subset == 'A' ? 103 : subset == 'B' ? 104 : 105);
  if (text.starts_with(">9") || text.starts_with(">:") || text.starts_with(">;")) i = 2;
  while (i < text.size()) {
    if (text[i] == '>') {
      const char code = text.at(i + 1);
      int v = 0;
      if (code == '<') v = 62;
      else if (code == '0') v = 30;
      else if (code == '=') v = 94;
      else v = 95 + (code - '1');
      values.push_back(v);
      if (v == 99) subset = 'C';
      if (v == 100 && subset != 'B') subset = 'B';
      if (v == 101 && subset != 'A') subset = 'A';
      i += 2;
    } else if (subset == 'B') {
      values.push_back(text[i] - 32);
      ++i;
    } else {
      values.push_back((text[i] - '0') * 10 + (text.at(i + 1) - '0'));
      i += 2;
    }
  }
  return values;
}

TEST(Code128ModeN, NamesEverySymbolCharacterZintDrew) {
  struct Case {
    Symbology symbology;
    std::string data;
  };
  const Case cases[] = {
      {Symbology::gs1_128, "[01]80614141123458[21](7)"},
      {Symbology::gs1_128, "[01]80614141123458[10]L(1)[21]6789"},
      {Symbology::gs1_128, "[01]80614141123458[10]A>B[21]12345678"},
      {Symbology::gs1_128, "[01]80614141123458[17]271231[10]7A[21]1"},
      {Symbology::code128, "Lot 12345678 ok"},
      {Symbology::code128, "x>^~y\\z"},
      {Symbology::code128, "AB\tCD"},
      {Symbology::code128, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const BarcodeEncoder encoder = BarcodeFactory::build(c.symbology, std::nullopt, c.symbology == Symbology::gs1_128);
    const EncodedSymbol symbol = encoder.encode(c.data);
    const std::vector<int> drawn = zpl::code128Values(symbol.modules);
    // The printer adds the check character and the stop.
    const std::vector<int> data(drawn.begin(), drawn.end() - 2);
    const std::string text = zpl::modeNText(drawn);
    EXPECT_EQ(printerValues(text), data) << text;
  }
}

TEST(Code128ModeN, RefusesModulesThatAreNoCode128) {
  ModuleMatrix modules{1, 11, std::vector<std::uint8_t>(11, 1)};
  EXPECT_THROW(zpl::code128Values(modules), zpl::ZplError);
}

}  // namespace
}  // namespace kelm
