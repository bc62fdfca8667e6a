// Print-calibration rulers drawn at the printer's resolution: a millimetre scale and an inch scale
// (in sixteenths) below and to the right of an image, and a vernier resolving 0.1 mm in the
// corner between them, so that a user can check on paper that the print has its stated size.
#pragma once

#include <QImage>
#include <QPen>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "render/ruler_layout.h"

class QPainter;

namespace kelm {

class RasterScene;

class Ruler {
 public:
  // A new (W + B) × (H + B) image: `image` unchanged at the top left, the horizontal ruler below
  // it, the vertical ruler to its right and the vernier in the B × B corner (B = bandDots).
  static QImage addRulers(const QImage& image, double dpi);
  // Paints the rulers and the vernier in place around the contentWidth × contentHeight area at the
  // top left of `canvas`, into the white band of B dots to its right and below, as addRulers does:
  // for a canvas rendered with room for them. Throws RenderError when the canvas is too small.
  static void paintRulers(QImage& canvas, int contentWidth, int contentHeight, double dpi);
  // The same as steps of a scene laid out with room for them.
  static void addTo(RasterScene& scene, int contentWidth, int contentHeight, double dpi);
  // The horizontal ruler alone: round(lengthMm × dpi / 25.4) wide, B high.
  static QImage horizontal(double lengthMm, double dpi);
  // The vertical ruler alone: B wide, round(lengthMm × dpi / 25.4) high.
  static QImage vertical(double lengthMm, double dpi);
  // The B × B vernier.
  static QImage vernier(double dpi);

  // The depth of every ruler, 13 mm in whole dots: round(dpi / 25.4 × 13).
  static int bandDots(double dpi);
  // The same, or none where bandDots throws.
  static std::optional<int> drawableBandDots(double dpi);
  // A stroke of `widthMm` in dots, kept between 0.6 and 6 dots so it neither vanishes at low
  // resolutions nor swamps the ticks at high ones.
  static double strokeWidthDots(double dpi, double widthMm);

 private:
  static void requireGuiApplication();
  static QImage record(int width, int height, const std::function<void(QPainter&)>& paint);
  // The labels' font at the canvas's resolution, as the ruler layout measures it.
  static RulerFont font(QPainter& canvas, double dotsPerMm);
  static void paint(QPainter& canvas, const RulerDrawing& drawing, double dpi);
  static void paintHorizontal(QPainter& canvas, double lengthDots, double band, double dpi);
  static void paintVertical(QPainter& canvas, double band, double lengthDots, double dpi);
  static void paintVernier(QPainter& canvas, double dpi);
  static void label(QPainter& canvas, const QString& text, double x, double y, double dotsPerMm,
                    bool bold = false);
  static QSizeF labelSize(QPainter& canvas, const QString& text, double dotsPerMm,
                          bool bold = false);
  static QPen stroke(double dpi, double widthMm);
};

}  // namespace kelm
