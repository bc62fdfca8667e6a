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

  // The 1D symbol of a label or sheet cell: the level is unused and a 1D symbol never carries
  // the logo.
  static EncodeConfig linear(Symbology symbology, std::string data, double dpi, double xDimensionMm,
                             double barHeightMm) {
    return {symbology, std::move(data), QrEcLevel::medium, dpi, xDimensionMm, barHeightMm, 0.0,
            0.5};
  }
  // The 2D symbol of a label or sheet cell: the bar height is unused.
  static EncodeConfig matrix(Symbology symbology, std::string data, QrEcLevel ecLevel, double dpi,
                             double xDimensionMm, double logoSideMm, double logoEcBudget) {
    return {symbology, std::move(data), ecLevel, dpi, xDimensionMm, 15.0, logoSideMm, logoEcBudget};
  }

  // Bytes the payload occupies in UTF-8. Text that came in as UTF-16 was converted with each
  // unpaired surrogate as U+FFFD, so this equals the UTF-16 count rule (see utf::utf8ByteCount).
  std::int64_t byteCount() const { return static_cast<std::int64_t>(data.size()); }

  bool operator==(const EncodeConfig&) const = default;
};

}  // namespace kelm
