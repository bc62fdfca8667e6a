#include "symbols/qr_encoding.h"

#include <zint.h>

#include <stdexcept>

#include "symbols/qr_mask.h"

namespace kelm {

namespace {

// Any mask serves: the data modules come back unmasked by the same pattern.
constexpr int kDrawnWith = 0;

}  // namespace

ModuleMatrix QrEncoding::encode(const ZintRequest& request, std::string_view data) {
  if (request.symbology != BARCODE_QRCODE) {
    throw std::invalid_argument("QrEncoding draws QR Code only");
  }
  // zint reads the mask above option_3's low byte (ZINT_FULL_MULTIBYTE lives there).
  if ((request.option3 >> 8) != 0) return ZintEncoder::encode(request, data);
  ZintRequest drawn = request;
  drawn.option3 |= QrMask::zintOption(kDrawnWith);
  return QrMask::withChosenMask(ZintEncoder::encode(drawn, data), kDrawnWith);
}

}  // namespace kelm
