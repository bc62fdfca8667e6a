// What the command-line tests share about the files `kelm export` writes: the arguments that set
// a design, and the 2D code's own square of a single-code PNG.
#pragma once

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "render/ruler_layout.h"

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

// A 2D code's own square of a single-code PNG at the default resolution (the code's side is the
// label's width), on a white margin: the caption and rulers are no part of the symbol.
inline QImage twoDSquare(const QImage& png) {
  const int side = png.width() - rulerBandDots(AppSettings{}.dpi);
  QImage page(side + 40, side + 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(20, 20, png.copy(0, 0, side, side));
  painter.end();
  return page;
}

}  // namespace kelm::testing
