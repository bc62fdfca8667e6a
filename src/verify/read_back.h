// The window's scan line: the print raster the preview drew, decoded as a scanner would, held
// against what the design must hold, in one line ("Reads back · grade A", or why not).
#pragma once

#include <string>
#include <vector>

#include "models/app_settings.h"
#include "verify/gray_image.h"

namespace kelm {

struct ReadBack {
  bool readsBack = false;
  std::string line;
};

// `dots` is the print at its own resolution; `settings` the design it was drawn from (a single
// code or a combined label).
ReadBack readBack(const GrayImage& dots, const AppSettings& settings);

}  // namespace kelm
