// The print on its paper: the raster's dots at the scale the preview shows them, on a white sheet
// of exactly the print's size with a soft shadow around it. Dots magnified by a whole number stay
// square; by any other factor they are smoothed; shrunk, each pixel is the average of its dots.
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/preview_raster.h"

namespace kelm {

class PrintView : public QWidget {
 public:
  // Room for the shadow on every side, in logical pixels.
  static constexpr int kShadow = 13;

  // `paints` counts the paints, for the window's benchmark.
  PrintView(int* paints, QWidget* parent);

  // Shows `raster` at its own scale (device pixels a dot).
  void setRaster(const PreviewRaster& raster);
  // Shows the raster shown now at `scale` until a raster drawn for it arrives.
  void rescale(double scale);

  const QImage& dots() const { return dots_; }
  double scale() const { return scale_; }
  // Where the print's top-left dot lies in the widget, and the print's size, in logical pixels.
  QRectF printRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void resizeToPrint();

  static constexpr double kMaxShrunkHere = 1 << 20;

  int* paints_;
  QImage dots_;
  QImage shrunk_;
  double shrunkScale_ = 0;
  double scale_ = 1;
};

}  // namespace kelm
