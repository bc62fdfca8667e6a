// Settings for one code of a symbology with a free-text payload at a resolution and X-dimension:
// the 1D or 2D workspace as the symbology needs.
#pragma once

#include <string>

#include "models/app_settings.h"

namespace kelm::testing {

inline AppSettings singleCode(Symbology symbology, const std::string& payload, double dpi,
                              double x, ZplMode mode = AppSettings{}.zplMode) {
  const AppSettings base;
  return base.copyWith(
      {.mode = is2D(symbology) ? AppMode::twoD : AppMode::oneD,
       .oneDSymbology = is2D(symbology) ? base.oneDSymbology : symbology,
       .twoDSymbology = is2D(symbology) ? symbology : base.twoDSymbology,
       .data = base.data.copyWith({.kind = DataSourceKind::rawText, .rawText = payload}),
       .dpi = dpi,
       .xDimensionMm = x,
       .zplMode = mode});
}

}  // namespace kelm::testing
