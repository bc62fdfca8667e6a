// The encoder for one configured symbol, so every export draws the symbol the size readout names.
#pragma once

#include "models/encode_config.h"
#include "symbols/barcode_factory.h"

namespace kelm {

// QR Code forced to the smallest version whose byte capacity at the level holds the payload
// (left to the encoder when none does, which then refuses it); the other symbologies as
// BarcodeFactory::build makes them.
BarcodeEncoder encoderFor(const EncodeConfig& config);

}  // namespace kelm
