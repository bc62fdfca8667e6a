/*
 * Picks the test for structural modules: QR Code's own layout when its version is known, otherwise
 * the outer ring.
 */
#include "render/function_modules.h"

#include "symbols/qr_structure.h"

namespace kelm {

FunctionPredicate functionModules(const EncodeConfig& config, std::optional<int> qrVersion,
                                  int moduleCount) {
  if (config.symbology == Symbology::qrCode && qrVersion) {
    return [structure = QrStructure(*qrVersion)](int row, int column) {
      return structure.isFunction(row, column);
    };
  }
  // With 10 modules, last is 9, so rows and columns 0 and 9 count.
  return [last = moduleCount - 1](int row, int column) {
    return row == 0 || column == 0 || row == last || column == last;
  };
}

}  // namespace kelm
