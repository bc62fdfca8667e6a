/*
 * Passes one request to libzint and returns the symbol as a matrix of modules. run fills a
 * zint_symbol with the request's options and encodes the data, keeping ownership through a
 * unique_ptr. encode maps an error status to an exception carrying a user-facing message.
 * Otherwise it unpacks zint's rows of packed bits into one byte per module.
 */
#include "symbols/zint_encoder.h"

#include <zint.h>

#include <climits>
#include <memory>
#include <utility>

#include "symbols/encoder_error.h"
#include "symbols/zint_messages.h"

namespace kelm {

namespace {

// Frees the zint symbol with zint's own function on every way out of encode or run, thrown
// exceptions included.
struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// zint keeps each row as bits, least significant first (its module_is_set is not public).
bool moduleIsSet(const zint_symbol& symbol, int row, int column) {
  // column >> 3 picks the byte and column & 7 picks the bit. Column 10, for example, reads bit 2
  // of byte 1.
  return ((symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

using SymbolPointer = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Runs zint on `data`; the status and the symbol it filled.
std::pair<int, SymbolPointer> run(const ZintRequest& request, std::string_view data) {
  // zint takes the length as an int, so longer data is refused before a symbol is created.
  if (data.size() > static_cast<std::size_t>(INT_MAX)) throw EncoderError("Input too long");
  SymbolPointer symbol(ZBarcode_Create());
  if (!symbol) throw EncoderError("Out of memory");
  symbol->symbology = request.symbology;
  symbol->input_mode = request.inputMode;
  symbol->option_1 = request.option1;
  symbol->option_2 = request.option2;
  symbol->option_3 = request.option3;
  symbol->eci = request.eci;
  // WARN_FAIL_ALL makes zint report its warnings as errors, so they reach the status check below.
  symbol->warn_level = request.warningsAsErrors ? WARN_FAIL_ALL : WARN_DEFAULT;

  // Length 0 would make zint read a NUL-terminated string; an empty text is passed as such.
  const char* bytes = data.empty() ? "" : data.data();
  const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes),
                                     static_cast<int>(data.size()));
  return {status, std::move(symbol)};
}

}  // namespace

ModuleMatrix ZintEncoder::encode(const ZintRequest& request, std::string_view data) {
  const auto [status, symbol] = run(request, data);
  // A status below ZINT_ERROR is only a warning, and the symbol zint drew is still used.
  if (status >= ZINT_ERROR) {
    std::string message = zintUserMessage(request.symbology, symbol->errtxt, data);
    if (status == ZINT_ERROR_TOO_LONG) {
      // Data that is too long gets its own exception type, and the request's message replaces
      // zint's when one is given.
      throw DataTooLongError(request.tooLongMessage.value_or(std::move(message)));
    }
    throw EncoderError(message);
  }

  ModuleMatrix matrix;
  matrix.rows = symbol->rows;
  matrix.columns = symbol->width;
  // Row-major with one byte per module, at index row × columns + column. The products are taken in
  // size_t so they cannot overflow an int.
  matrix.dark.resize(static_cast<std::size_t>(matrix.rows) *
                     static_cast<std::size_t>(matrix.columns));
  for (int row = 0; row < matrix.rows; ++row) {
    for (int column = 0; column < matrix.columns; ++column) {
      matrix.dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(matrix.columns) +
                  static_cast<std::size_t>(column)] = moduleIsSet(*symbol, row, column) ? 1 : 0;
    }
  }
  return matrix;
}

}  // namespace kelm
