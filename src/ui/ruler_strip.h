// The millimetre and inch scales beside a preview symbol, drawn at the preview's own scale so
// the printed size can be read off the screen: millimetre ticks hang from one edge, sixteenth-
// of-an-inch ticks rise from the other.
#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelm {

// One tick of a strip, with its label when it has one.
struct RulerMark {
  double position = 0;  // along the strip, logical pixels
  double length = 0;    // across the strip
  bool thick = false;
  bool inch = false;  // inch ticks rise from the far edge
  QString label;      // empty for unlabelled ticks
  bool operator==(const RulerMark&) const = default;
};

// A label as painted: its text in its rectangle, on a white ground that hides the ticks under it.
struct PlacedLabel {
  QString text;
  QRectF rect;
  bool inch = false;
};

class RulerStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kThickness = 30;

  // The strip is one pixel longer than `length`, so the tick at its end is drawn whole.
  RulerStrip(double pxPerMm, double length, bool horizontal, QWidget* parent = nullptr);

  void setScale(double pxPerMm, double length);
  double pxPerMm() const { return pxPerMm_; }
  double length() const { return length_; }
  bool horizontal() const { return horizontal_; }

  // Every tick of a strip whose scale runs `extent` logical pixels: millimetres first, then
  // sixteenths of an inch. A scale whose ticks would stand closer than a quarter pixel is left
  // out: it could not be seen and would cost a tick per fraction of a pixel.
  static std::vector<RulerMark> marks(double pxPerMm, double extent);

  // Where the labels of `marks` stand on a strip `extent` long: in the band between the two
  // scales' ticks, each beside its tick, before it where it would run past the strip's end;
  // millimetres first, and a label that would touch one already placed is left out. Every
  // label lies inside the strip and none overlaps another.
  static std::vector<PlacedLabel> placeLabels(const std::vector<RulerMark>& marks, double extent,
                                              bool horizontal, const QFontMetricsF& metrics);
  // The labels' font.
  static QFont labelFont();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double pxPerMm_;
  double length_;
  bool horizontal_;
};

}  // namespace kelm
