// A 2D code's own square at the top of a single code's label, found from the label's ink alone.
#pragma once

#include <QImage>
#include <QPainter>

namespace kelm::testing {

// The symbol stands centred across a label `labelWidth` dots wide with its quiet zone all round,
// and its top-left module (QR's finder, Data Matrix's L) is dark: the first ink row lies the
// quiet zone's width down and its first ink dot as far right of the symbol's left edge. The
// square is set on a white margin, without the caption below: a detector takes the caption's
// glyphs for modules.
inline QImage symbolSquare(const QImage& label, int labelWidth) {
  const auto dark = [&](int x, int y) { return qGray(label.pixel(x, y)) < 128; };
  for (int y = 0; y < label.height(); ++y) {
    for (int x = 0; x < labelWidth; ++x) {
      if (!dark(x, y)) continue;
      const int left = x - y;
      const int side = labelWidth - 2 * left;
      QImage page(side + 40, side + 40, QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      painter.drawImage(20, 20, label.copy(left, 0, side, side));
      painter.end();
      return page;
    }
  }
  return {};
}

}  // namespace kelm::testing
