// zint itself, called directly with no Kelm code between: the oracle Kelm's QR Codes are held
// against.
#pragma once

#include <zint.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "symbols/module_matrix.h"

namespace kelm::testing {

struct ZintQrRequest {
  bool gs1 = false;
  int level = 2;    // zint's option_1: 1 to 4 for L, M, Q, H
  int version = 0;  // zint's option_2: 0 to let zint choose
  int option3 = 0;  // 0 to let zint choose the mask
  int eci = 0;      // 26 marks the text as UTF-8
  bool debugPrint = false;
};

inline ModuleMatrix zintQr(std::string_view data, const ZintQrRequest& request) {
  const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                    ZBarcode_Delete);
  symbol->symbology = BARCODE_QRCODE;
  symbol->input_mode = request.gs1 ? GS1_MODE : DATA_MODE;
  symbol->option_1 = request.level;
  symbol->option_2 = request.version;
  symbol->option_3 = request.option3;
  symbol->eci = request.eci;
  if (request.debugPrint) symbol->debug = ZINT_DEBUG_PRINT;
  const int status = ZBarcode_Encode(
      symbol.get(), reinterpret_cast<const unsigned char*>(std::string(data).c_str()),
      static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) throw std::runtime_error(symbol->errtxt);
  ModuleMatrix matrix;
  matrix.rows = symbol->rows;
  matrix.columns = symbol->width;
  for (int row = 0; row < symbol->rows; ++row) {
    for (int column = 0; column < symbol->width; ++column) {
      matrix.dark.push_back((symbol->encoded_data[row][column / 8] >> (column % 8)) & 1);
    }
  }
  return matrix;
}

}  // namespace kelm::testing
