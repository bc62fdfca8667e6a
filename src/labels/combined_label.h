// A GS1-128 and a 2D code of the same SGTIN on one label.
#pragma once

#include <string>
#include <vector>

#include "encoders/sgtin.h"
#include "models/encode_config.h"
#include "models/size_result.h"
#include "models/symbology.h"

namespace kelm {

struct CombinedLabel {
  EncodeConfig oneD;  // GS1-128 carrying the element string
  EncodeConfig twoD;  // QR Code or Data Matrix carrying the Digital Link
  SizeResult oneDSize;
  SizeResult twoDSize;
  LabelArrangement arrangement = LabelArrangement::stacked;
  double gapMm = 3.0;
  double paddingMm = 2.0;

  struct Parameters {
    LabelArrangement arrangement = LabelArrangement::stacked;
    std::string digitalLinkDomain;
    QrEcLevel ecLevel = QrEcLevel::medium;
    Symbology twoDSymbology = Symbology::qrCode;
    double barHeightMm = 15.0;
    double dpi = 300.0;
    double xDimensionMm = 0.5;
    double logoSideMm = 0.0;
    double logoEcBudget = 0.5;
    double gapMm = 3.0;
    double paddingMm = 2.0;
  };
  static CombinedLabel fromSgtin(const Sgtin& sgtin, const Parameters& parameters);

  // The whole label in dots at the 1D symbol's resolution: both symbols as drawn (quiet zones on
  // every side, the 1D symbol with its human-readable line), the gap between them and the
  // padding. It is the size of the rendered label. Zero when the resolution is not a positive
  // number.
  PhysicalSize outer() const;
  // The 1D result's warnings, then the 2D result's.
  std::vector<std::string> warnings() const;

  bool operator==(const CombinedLabel&) const = default;
};

}  // namespace kelm
