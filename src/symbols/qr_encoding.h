// QR Code through zint with the mask chosen here: zint draws the symbol with mask 0, and
// QrMask picks the mask zint would have picked, in a fraction of the time zint takes.
#pragma once

#include <string_view>

#include "symbols/module_matrix.h"
#include "symbols/zint_encoder.h"

namespace kelm {

class QrEncoding {
 public:
  // The modules zint draws for `data` under `request` (a BARCODE_QRCODE request), module for
  // module. A request whose option3 already forces a mask is drawn as it asks. Throws as
  // ZintEncoder::encode does; std::invalid_argument for another symbology.
  static ModuleMatrix encode(const ZintRequest& request, std::string_view data);
};

}  // namespace kelm
