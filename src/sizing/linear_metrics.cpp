/*
 * Refuses 2D symbologies with an ArgumentError that names the symbology and its field; otherwise
 * the module count comes from the factory's encoder for that symbology.
 */
#include "sizing/linear_metrics.h"

#include <string>

#include "models/errors.h"
#include "symbols/barcode_factory.h"

namespace kelm {

std::int64_t LinearMetrics::moduleWidth(Symbology symbology, std::string_view payload) {
  if (is2D(symbology)) {
    throw ArgumentError(std::string(label(symbology)) + " is not 1D", "symbology");
  }
  return BarcodeFactory::build(symbology).moduleCount(payload);
}

}  // namespace kelm
