/*
 * Checks the print parameters in a fixed order, resolution, then X-dimension, then the logo side
 * for 2D or the bar height for 1D, and throws RenderError with the first problem found.
 */
#include "render/drawable_parameters.h"

#include <optional>
#include <string>
#include <vector>

#include "render/render_error.h"
#include "sizing/print_parameters.h"

namespace kelm {

void requireDrawableParameters(const EncodeConfig& config) {
  std::vector<std::optional<std::string>> problems{resolutionProblem(config.dpi),
                                                   xDimensionProblem(config.xDimensionMm)};
  if (is2D(config.symbology)) {
    problems.push_back(logoSideProblem(config.logoSideMm));
  } else if (!(config.barHeightMm > 0)) {
    problems.emplace_back("Bar height must be greater than 0 mm.");
  } else {
    problems.push_back(barHeightProblem(config.barHeightMm));
  }
  for (const auto& problem : problems) {
    if (problem) throw RenderError(*problem);
  }
}

}  // namespace kelm
