// The physical range of every print parameter. Values reach the core unchecked (project files,
// the command line); outside these ranges no size is stated (the readout shows "—") and a
// warning names the parameter, so no figure is ever built from an absurd number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/encode_config.h"

namespace kelm {

struct PrintRanges {
  static constexpr double kMinDpi = 1.0;
  static constexpr double kMaxDpi = 100000.0;
  // X-dimension, bar height, logo side, label gap and padding: a metre is already a poster.
  static constexpr double kMaxLengthMm = 1000.0;
};

// Each: the warning for a value outside its range, or none. "Resolution must be greater than 0
// DPI.", "Bar height must be between 0 and 1000 mm (got -5)." …
std::optional<std::string> resolutionProblem(double dpi);
std::optional<std::string> xDimensionProblem(double mm);
std::optional<std::string> barHeightProblem(double mm);
// A side of 0 means no logo; a negative one is out of range like any other.
std::optional<std::string> logoSideProblem(double mm);
std::optional<std::string> logoBudgetProblem(double share);
// A label's gap or padding, named as the window names it ("Gap between 1D & 2D").
std::optional<std::string> labelLengthProblem(std::string_view name, double mm);

// The problems of the parameters `config`'s symbology uses, in field order: resolution and
// X-dimension always, the bar height for 1D symbols, the logo side and budget for 2D symbols
// with a logo.
std::vector<std::string> printParameterProblems(const EncodeConfig& config);

// A number as a message quotes it: at most six significant digits ("1e+308", "-5", "nan").
std::string shortNumber(double value);

}  // namespace kelm
