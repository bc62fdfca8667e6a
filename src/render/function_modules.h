// Which modules of a 2D symbol belong to its fixed structure: the modules a logo must leave alone.
#pragma once

#include <functional>
#include <optional>

#include "models/encode_config.h"

namespace kelm {

// Whether the module at (row, column), counted from the top left without quiet zone, is part of
// the symbol's structure.
using FunctionPredicate = std::function<bool(int row, int column)>;

// QR Code of `qrVersion`: finders with separators, timing, format and version information and
// alignment patterns. Data Matrix (and a QR Code of unknown version): the outer ring of
// `moduleCount` modules, its L-shaped finder and clock track.
FunctionPredicate functionModules(const EncodeConfig& config, std::optional<int> qrVersion,
                                  int moduleCount);

}  // namespace kelm
