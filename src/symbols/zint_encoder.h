// The one place that talks to libzint: options in, modules out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "symbols/module_matrix.h"

namespace kelm {

struct ZintRequest {
  int symbology = 0;  // BARCODE_…
  int inputMode = 0;  // DATA_MODE, GS1_MODE | …
  int option1 = -1;
  int option2 = 0;
  int option3 = 0;
  bool warningsAsErrors = false;
  // Replaces zint's own text when the data is too long for the symbol (DataTooLongError).
  std::optional<std::string> tooLongMessage;
  // The ECI the symbol starts with (26: UTF-8), or 0 for none.
  int eci = 0;
};

class ZintEncoder {
 public:
  // The symbol's modules; EncoderError carrying zint's message when zint refuses the data,
  // DataTooLongError when the data is more than the symbol holds.
  static ModuleMatrix encode(const ZintRequest& request, std::string_view data);
};

}  // namespace kelm
