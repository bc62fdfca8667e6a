// The cells of a sheet page in the preview, flowing left to right in rows that wrap. Each cell is
// a box of the cell width and its row's height; everything a cell shows is laid out inside its
// box and painted clipped to it, so cells never overprint each other.
#pragma once

#include <QRectF>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/text_block.h"
#include "ui/symbol_picture.h"

namespace kelm {

// One cell: its 2D symbol and caption, its 1D symbol and caption, each optional.
struct SheetCellView {
  std::shared_ptr<const SymbolPicture> twoD;
  std::shared_ptr<const TextBlock> twoDCaption;
  std::shared_ptr<const SymbolPicture> oneD;
  std::shared_ptr<const TextBlock> oneDCaption;

  double height() const;
};

// Where each piece of a cell is drawn.
struct SheetCellPlaces {
  QRectF box;  // the cell
  std::vector<QRectF> pieces;
};

class SheetGridView : public QWidget {
 public:
  static constexpr double kGap = 14;
  static constexpr double kSymbolGap = 6, kBlockGap = 12;

  // How many cells of `cellWidth` fit in `width`, at least one.
  static int perRow(double width, double cellWidth);

  // `paints` counts the paints, for the window's benchmark.
  SheetGridView(std::vector<SheetCellView> cells, double cellWidth, int perRow, int* paints,
                QWidget* parent);

  std::size_t cellCount() const { return cells_.size(); }
  // The box of cell `i` and the rectangle of every piece it draws.
  SheetCellPlaces places(std::size_t i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<SheetCellView> cells_;
  double cellWidth_;
  int perRow_ = 1;
  std::vector<double> rowTops_;
  std::vector<double> rowHeights_;
  int* paints_;
};

}  // namespace kelm
