// Bars and modules as dots: grouped by the rows they cover (a 1D code's bars share theirs, a
// retail code's guard bars reach further; a 2D code's modules a module row's), so each group's
// row pattern is built once and laid on every row it covers.
#pragma once

#include <utility>
#include <vector>

#include "render/dots/dot_band.h"
#include "symbols/barcode_elements.h"

namespace kelm {

class DotBars {
 public:
  // The black elements of `bars` with the layout's origin at (x, y) dots: each edge lands on
  // the dot grid as a fill does (a dot is inked when its centre is covered), so every bar of a
  // symbol at a fractional place snaps alike.
  DotBars(const std::vector<BarElement>& bars, double x, double y);

  // Every dot the bars ink.
  const DotRect& reach() const { return reach_; }
  // Inks the groups that reach the band's visible rows.
  void paint(DotBand& band) const;

 private:
  struct Rows {
    int top;
    int bottom;
    std::vector<std::pair<int, int>> spans;
  };
  std::vector<Rows> rows_;
  DotRect reach_;
};

}  // namespace kelm
