// The symbol of one configured code exactly as the size readout names it, for every export that
// draws it.
#pragma once

#include "models/encode_config.h"
#include "symbols/barcode_factory.h"

namespace kelm {

struct ConfiguredSymbol {
  BarcodeEncoder encoder;  // lays `symbol` out
  EncodedSymbol symbol;
};

// QR Code forced to the smallest version whose byte capacity at the level holds the payload, Data
// Matrix to the size DataMatrixChoice picks, the 1D symbologies as BarcodeFactory::build makes
// them. Throws EncoderError, with the encoder's own message where no size holds the payload.
ConfiguredSymbol encodeFor(const EncodeConfig& config);

}  // namespace kelm
