// One symbol to size or render, self-contained.
#pragma once

#include <cstdint>
#include <string>

#include "models/symbology.h"

namespace kelm {

struct EncodeConfig {
  Symbology symbology = Symbology::qrCode;
  std::string data;  // payload, valid UTF-8, may be empty
  QrEcLevel ecLevel = QrEcLevel::medium;
  double dpi = 300.0;
  double xDimensionMm = 0.5;
  double barHeightMm = 15.0;
  double logoSideMm = 0.0;    // 2D only; 0 means no logo
  double logoEcBudget = 0.5;  // share of the level's recovery the logo may use

  // Bytes the payload occupies in UTF-8. Text that came in as UTF-16 was converted with each
  // unpaired surrogate as U+FFFD, so this equals the UTF-16 count rule (see utf::utf8ByteCount).
  std::int64_t byteCount() const { return static_cast<std::int64_t>(data.size()); }

  bool operator==(const EncodeConfig&) const = default;
};

}  // namespace kelm
