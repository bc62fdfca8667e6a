// What the command-line tests share about the files `kelm export` writes: the arguments that set
// a design, and the 2D code's own square of a single-code PNG.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "render/ruler_layout.h"
#include "support/symbol_square.h"

namespace kelm::testing {

// `args` followed by one "--set" for each of `sets`.
inline std::vector<std::string> withSets(std::vector<std::string> args,
                                         const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    args.push_back("--set");
    args.push_back(set);
  }
  return args;
}

// A 2D code's own square of a single-code PNG at the default resolution, on a white margin: the
// caption and rulers are no part of the symbol.
inline QImage twoDSquare(const QImage& png) {
  return symbolSquare(png, png.width() - rulerBandDots(AppSettings{}.dpi));
}

}  // namespace kelm::testing
