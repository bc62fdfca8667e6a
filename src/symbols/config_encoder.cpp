/*
 * Encodes one configured code at the size the readout reports. QR is forced to the smallest
 * version fitting `roomBytes()` at the level. Data Matrix reuses the symbol DataMatrixChoice
 * already encoded.
 */
#include "symbols/config_encoder.h"

#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm {

ConfiguredSymbol encodeFor(const EncodeConfig& config) {
  if (config.symbology == Symbology::qrCode) {
    const BarcodeEncoder encoder = BarcodeFactory::qr(
        config.ecLevel, QrCapacity::minVersionForBytes(config.roomBytes(), config.ecLevel),
        config.gs1);
    return {encoder, encoder.encode(config.data)};
  }
  if (config.symbology == Symbology::dataMatrix) {
    // When no square size holds the payload, control falls through to `build`, so the encoder's
    // own error message reaches the user.
    if (auto chosen = DataMatrixChoice::choose(config.data, config.gs1)) {
      return {BarcodeFactory::dataMatrix(chosen->symbol.moduleCount(), config.gs1),
              std::move(chosen->symbol)};
    }
  }
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, std::nullopt, config.gs1);
  return {encoder, encoder.encode(config.data)};
}

}  // namespace kelm
