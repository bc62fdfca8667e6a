// What the print-calibration rulers consist of, in millimetres and free of any painter: a
// millimetre scale and an inch scale (in sixteenths) below and to the right of an image, and a
// vernier resolving 0.1 mm in the corner between them. The raster and the PDF rulers draw the same
// strokes and labels, each with its own font's measurements.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

inline constexpr double kRulerBandMm = 13;
inline constexpr double kRulerLabelMm = 2.4;  // the labels' font size

// The depth of every ruler, 13 mm in whole dots: round(dpi / 25.4 × 13). Throws RenderError for
// a resolution that is not a positive number or gives a band under one dot or beyond the raster
// limits.
int rulerBandDots(double dpi);
// The same, or none where rulerBandDots throws.
std::optional<int> drawableRulerBandDots(double dpi);
// A stroke of `widthMm` in dots, kept between 0.6 and 6 dots so it neither vanishes at low
// resolutions nor swamps the ticks at high ones.
double rulerStrokeDots(double dpi, double widthMm);

// A straight stroke from (x0, y0) to (x1, y1), flat-capped; y grows downwards from the top-left
// corner of the ruler's own box.
struct RulerStroke {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double widthMm = 0;
};

// A label whose box's top-left corner is at (x, y).
struct RulerLabel {
  std::string text;
  double x = 0, y = 0;
  bool bold = false;
};

struct RulerDrawing {
  std::vector<RulerStroke> strokes;
  std::vector<RulerLabel> labels;
};

// The labels' font as the drawing measures it, at kRulerLabelMm: a text's width, the height of
// a line (ascent + descent) and the distance from one baseline to the next, all in millimetres.
struct RulerFont {
  std::function<double(std::string_view text, bool bold)> widthMm;
  double heightMm = 0;
  double lineSpacingMm = 0;
};

// The scale below an image, `lengthMm` long and `bandMm` deep: millimetre ticks hang from the top
// edge, sixteenth-inch ticks stand on the bottom edge. Labels appear only where they fit whole:
// a number cut by the ruler's end would be misread.
RulerDrawing horizontalRuler(double lengthMm, double bandMm, const RulerFont& font);

// The scale to the right of an image: ticks from the left edge (millimetres) and the right edge
// (sixteenths). Only the ticks that can reach rows `fromMm` to `toMm` are included (a tick's
// stroke and label lie within 5 mm of it), so a long ruler can be drawn a band at a time.
RulerDrawing verticalRuler(double lengthMm, double bandMm, const RulerFont& font, double fromMm,
                           double toMm);

// The vernier in the corner: ten divisions of 0.9 mm, each 0.1 mm short of a millimetre.
RulerDrawing vernierDrawing(const RulerFont& font);

}  // namespace kelm
