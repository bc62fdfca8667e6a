// What an export raster shows, kept as paint steps instead of pixels: the symbol, its caption and
// the rulers, each with the area it can touch. Painted onto one canvas it is the whole image;
// painted a band of rows at a time it streams into the PNG encoder, so a raster of any size needs
// only one band's memory and every band is filled while it is still in cache.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelm {

// The part of the painter's device that can receive paint, in the painter's own coordinates:
// what a painting step may skip everything outside of.
QRectF visibleArea(const QPainter& painter);

class RasterScene {
 public:
  using Paint = std::function<void(QPainter&)>;

  // An empty white width × height canvas; throws RenderError or RasterTooLargeError for a size the
  // raster limits refuse.
  RasterScene(std::int64_t width, std::int64_t height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Adds a step, painted after the ones before it. `reach` bounds every dot it touches (the step
  // is skipped where nothing of `reach` is visible); `clip`, when given, cuts it off there.
  // `bandRows` is the least number of rows a band should have for the step to be painted
  // without waste (a large glyph cut by every band would be filled again for each).
  void add(QRect reach, std::optional<QRect> clip, Paint paint, int bandRows = 0);
  // Adds every step of `part` with its top left at `offset`, cut off at `clip`: a scene within this
  // one, as if its image were drawn there.
  void add(const RasterScene& part, QPoint offset, QRect clip);
  // Marks the scene as showing colour (a colour logo); without it every dot is a shade of grey.
  void markColour() {
    colour_ = true;
    bilevel_ = false;
  }
  bool hasColour() const { return colour_; }
  // Makes the scene what a printer prints, unless it shows colour: every band painted without
  // antialiasing and every dot then made black or white (darker than half grey is black), so a
  // printer's driver has nothing left to threshold or dither. The window's preview stays smooth.
  void makeBilevel() { bilevel_ = !colour_; }
  bool isBilevel() const { return bilevel_; }
  // The rows of the bands the scene is painted in, from row 0 down: a fixed number, or more where
  // a step asks for it. Qt's antialiasing rounds the edge of a shape cut by a band's border one
  // level apart from the same shape whole, so every painting of a scene uses these bands and
  // gets the same dots: its image(), its PNG, and the same scene with more steps added.
  int bandRows() const;

  // Paints every step that can reach the painter's visible area, in order.
  void paint(QPainter& painter) const;
  // Rows [top, top + band.height()) of the canvas, painted into the white `band`.
  void paintBand(QImage& band, int top) const;
  // The whole canvas as an opaque 8-bit ARGB image.
  QImage image() const;

 private:
  struct Step {
    QRect reach;
    std::optional<QRect> clip;
    Paint paint;
  };

  static constexpr int kBandRows = 64;

  static void thresholdToBlackAndWhite(QImage& band);

  int width_;
  int height_;
  bool colour_ = false;
  bool bilevel_ = false;
  int bandRows_ = 0;
  std::vector<Step> steps_;
};

}  // namespace kelm
