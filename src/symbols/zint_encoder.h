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

  // Checks a GS1 element string in bracket form against GS1's syntax rules as zint's GS1 mode
  // applies them: each AI known, each value's length, character set, check digit and date.
  // Findings zint only warns about (a bad check digit, month 13) are refusals here. Throws
  // EncoderError with the message the user sees, naming `formatName` (the format the data is
  // written in) where it names one; draws nothing.
  static void checkGs1(std::string_view bracketed, std::string_view formatName);
};

}  // namespace kelm
