// The Data Matrix symbol a payload is drawn in. Sizing and rendering both take it from here, so
// the size the readout states is the size that prints.
#pragma once

#include <optional>
#include <string_view>

#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_capacity.h"

namespace kelm {

struct DataMatrixSymbol {
  DmSize size;
  EncodedSymbol symbol;  // encoded at exactly that size
};

class DataMatrixChoice {
 public:
  // The smallest square size whose byte capacity holds the payload, or the next larger one
  // where the encoder's codewords need more room than that estimate. None when even the largest
  // size cannot hold it. Throws EncoderError for a payload Data Matrix refuses for another
  // reason (an empty one).
  static std::optional<DataMatrixSymbol> choose(std::string_view data, bool gs1 = false);

  // Data codewords of a GS1 element string (bracket form) in ASCII encodation: FNC1, one for
  // each pair of digits, one for each other character and separator.
  static std::int64_t gs1Codewords(std::string_view bracketed);
};

}  // namespace kelm
