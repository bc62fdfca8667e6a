// A GS1-128 and a 2D code of the same SGTIN on one label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "models/data_source.h"
#include "models/encode_config.h"
#include "models/size_result.h"
#include "models/symbology.h"

namespace kelm {

struct CombinedLabel {
  // The gap and the padding as the window names them.
  static constexpr std::string_view kGapName = "Gap between 1D & 2D";
  static constexpr std::string_view kPaddingName = "Outer padding";

  EncodeConfig oneD;  // GS1-128 carrying the element string
  EncodeConfig twoD;  // QR Code or Data Matrix carrying the Digital Link of the same AIs
  SizeResult oneDSize;
  SizeResult twoDSize;
  LabelArrangement arrangement = LabelArrangement::stacked;
  double gapMm = 3.0;
  double paddingMm = 2.0;

  struct Parameters {
    LabelArrangement arrangement = LabelArrangement::stacked;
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
  // The label of the SGTIN fields of `data` (GTIN, serial, lot, expiry, further AIs, Digital
  // Link domain) whatever its kind. FormatError or ArgumentError when they are not valid.
  static CombinedLabel fromSgtin(const DataSourceInput& data, const Parameters& parameters);

  // The whole label in dots at the 1D symbol's resolution: both symbols as drawn (quiet zones on
  // every side, the 1D symbol with its human-readable line), the gap between them and the
  // padding. It is the size of the rendered label. Zero, at the configured resolution, unless
  // hasSize().
  PhysicalSize outer() const;
  // Both symbols have a size, and the gap and padding are within their range.
  bool hasSize() const;
  // The gap's and the padding's problems (see labelLengthProblem), in that order.
  std::vector<std::string> layoutProblems() const;
  // The 1D result's warnings, then the 2D result's, then the layout's; each text once.
  std::vector<std::string> warnings() const;

  bool operator==(const CombinedLabel&) const = default;
};

}  // namespace kelm
