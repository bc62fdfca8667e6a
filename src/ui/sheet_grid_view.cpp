/*
 * Lays out a preview page's cells in wrapping rows and paints them. The constructor fixes the
 * column count and measures each row's height from its tallest cell. places() turns an index into
 * the cell's box and the rectangles of its pieces. paintEvent draws each exposed cell's pieces in
 * that same order, clipped to the box.
 */
#include "ui/sheet_grid_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelm {

// The stack is the 2D symbol, a gap and its caption, then the block gap and the 1D group. A 100
// high 2D symbol with a 20 caption, plus a 40 high 1D symbol with a 20 caption, gives 126 + 12 +
// 40 + 6 + 20 = 204.
double SheetCellView::height() const {
  double h = 0;
  if (twoD) h += twoD->size().height() + SheetGridView::kSymbolGap + twoDCaption->height();
  if (oneD) {
    h += (twoD ? SheetGridView::kBlockGap : 0) + oneD->size().height() +
         SheetGridView::kSymbolGap + oneDCaption->height();
  }
  return h;
}

// n cells need n·cellWidth + (n−1)·kGap, so adding one gap to both sides divides evenly: width 500
// and cell 150 give 514 / 164, which is 3.
int SheetGridView::perRow(double width, double cellWidth) {
  return std::max(1, static_cast<int>((width + kGap) / (cellWidth + kGap)));
}

SheetGridView::SheetGridView(std::vector<SheetCellView> cells, double cellWidth, int perRow,
                             int* paints, QWidget* parent)
    : QWidget(parent), cells_(std::move(cells)), cellWidth_(cellWidth), paints_(paints) {
  // There are never more columns than cells and never fewer than one, even with no cells.
  perRow_ = std::max(1, std::min<int>(perRow, static_cast<int>(cells_.size())));
  double top = 0;
  for (std::size_t first = 0; first < cells_.size(); first += perRow_) {
    double rowHeight = 0;
    for (std::size_t i = first; i < std::min(cells_.size(), first + perRow_); ++i)
      rowHeight = std::max(rowHeight, cells_[i].height());
    rowTops_.push_back(top);
    rowHeights_.push_back(rowHeight);
    top += rowHeight + kGap;
  }
  const double width = perRow_ * cellWidth + (perRow_ - 1) * kGap;
  // The last row's trailing gap is removed; with no cells the height is 0.
  setFixedSize(static_cast<int>(std::ceil(width)),
               static_cast<int>(std::ceil(std::max(0.0, top - kGap))));
}

SheetCellPlaces SheetGridView::places(std::size_t i) const {
  const std::size_t row = i / perRow_;
  const QPointF at((i % perRow_) * (cellWidth_ + kGap), rowTops_[row]);
  SheetCellPlaces places{QRectF(at, QSizeF(cellWidth_, rowHeights_[row])), {}};
  const SheetCellView& cell = cells_[i];
  double y = at.y();
  const auto centred = [&](QSizeF size) {
    places.pieces.emplace_back(QPointF(at.x() + (cellWidth_ - size.width()) / 2, y), size);
    y += size.height();
  };
  if (cell.twoD) {
    centred(cell.twoD->size());
    y += kSymbolGap;
    centred({cell.twoDCaption->width(), cell.twoDCaption->height()});
    y += kBlockGap;
  }
  if (cell.oneD) {
    centred(cell.oneD->size());
    y += kSymbolGap;
    centred({cell.oneDCaption->width(), cell.oneDCaption->height()});
  }
  return places;
}

void SheetGridView::paintEvent(QPaintEvent* event) {
  ++*paints_;
  QPainter painter(this);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const SheetCellPlaces at = places(i);
    if (!event->rect().intersects(at.box.toAlignedRect())) continue;
    painter.save();
    painter.setClipRect(at.box);
    const SheetCellView& cell = cells_[i];
    std::size_t piece = 0;
    if (cell.twoD) {
      cell.twoD->paint(painter, at.pieces[piece++].topLeft());
      cell.twoDCaption->paint(painter, at.pieces[piece++].topLeft(), kCaptionInk);
    }
    if (cell.oneD) {
      cell.oneD->paint(painter, at.pieces[piece++].topLeft());
      cell.oneDCaption->paint(painter, at.pieces[piece++].topLeft(), kCaptionInk);
    }
    painter.restore();
  }
}

}  // namespace kelm
