#include "symbols/config_encoder.h"

#include "symbols/qr_capacity.h"

namespace kelm {

BarcodeEncoder encoderFor(const EncodeConfig& config) {
  if (config.symbology != Symbology::qrCode) return BarcodeFactory::build(config.symbology);
  return BarcodeFactory::qr(config.ecLevel,
                            QrCapacity::minVersionForBytes(config.byteCount(), config.ecLevel));
}

}  // namespace kelm
