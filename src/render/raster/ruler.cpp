/*
 * Draws the calibration rulers by asking the ruler layout for strokes and labels in millimetres
 * and scaling them to dots. Each piece can go into a standalone image through record(), onto an
 * existing canvas through paintRulers(), or into a RasterScene through addTo(). In addTo() each
 * piece becomes a step translated to its band and clipped to it. Label metrics are measured with
 * the same font the painter draws with and handed back to the layout in millimetres, so the
 * placement the layout computes matches what Qt renders.
 */
#include "render/raster/ruler.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "models/number_format.h"
#include "render/raster/raster_image.h"
#include "render/raster_limits.h"
#include "render/raster/raster_scene.h"
#include "render/render_error.h"
#include "render/raster/text_block.h"
#include "render/ruler_layout.h"

namespace kelm {

namespace {

constexpr double kMmPerInch = 25.4;

double dotsPerMm(double dpi) {
  // At 300 dpi a millimetre is 300 / 25.4 ≈ 11.81 dots.
  return dpi / kMmPerInch;
}

std::string numberText(double value) {
  // Up to 12 significant digits, so an error message shows a length such as 0.1 as given rather
  // than as its binary approximation.
  return QString::number(value, 'g', 12).toStdString();
}

// A ruler's length in whole dots; the ruler must have at least one.
std::int64_t lengthDots(double lengthMm, double dpi) {
  if (!std::isfinite(lengthMm) || lengthMm < 0) {
    throw RenderError("A ruler's length must be 0 mm or more, not " + numberText(lengthMm) + ".");
  }
  // Example: 100 mm at 300 dpi is 1181.1 dots, which rounds to 1181. NaN, infinities and negative
  // lengths are refused before the product is formed.
  return roundHalfAway(lengthMm * dotsPerMm(dpi));
}

QFont labelFont(QPainter& canvas, double dotsPerMm, bool bold) {
  QFont font = monospaceFont();
  // Qt sizes fonts in points at the canvas's logical DPI; convert so the size is exact in dots.
  font.setPointSizeF(kRulerLabelMm * dotsPerMm * 72.0 / canvas.device()->logicalDpiY());
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

int Ruler::bandDots(double dpi) {
  return rulerBandDots(dpi);
}

std::optional<int> Ruler::drawableBandDots(double dpi) {
  return drawableRulerBandDots(dpi);
}

double Ruler::strokeWidthDots(double dpi, double widthMm) {
  return rulerStrokeDots(dpi, widthMm);
}

QImage Ruler::addRulers(const QImage& image, double dpi) {
  if (image.isNull()) throw RenderError("There is no image to add rulers to.");
  const int band = bandDots(dpi);
  const int width = image.width();
  const int height = image.height();
  // Checked in 64 bits before the int sums below are used and before any memory is allocated.
  requireRasterSize(std::int64_t{width} + band, std::int64_t{height} + band);
  QImage framed = record(width + band, height + band, [&](QPainter& canvas) {
    // Source and target rectangles of the same size: copied dot for dot, whatever the image's
    // device pixel ratio.
    canvas.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
  });
  // The rulers are painted onto the finished copy, so they and the vernier land in the white band
  // that record() left around the image.
  paintRulers(framed, width, height, dpi);
  return framed;
}

void Ruler::paintRulers(QImage& canvas, int contentWidth, int contentHeight, double dpi) {
  // A temporary scene of the canvas's size reuses addTo's placement and clipping; painted whole,
  // every step reaches the visible area.
  RasterScene rulers(canvas.width(), canvas.height());
  addTo(rulers, contentWidth, contentHeight, dpi);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  rulers.paint(painter);
  painter.end();
}

void Ruler::addTo(RasterScene& scene, int contentWidth, int contentHeight, double dpi) {
  const int band = bandDots(dpi);
  if (contentWidth < 1 || contentHeight < 1 || scene.width() < contentWidth + band ||
      scene.height() < contentHeight + band) {
    throw RenderError("The canvas has no room for rulers around a " + std::to_string(contentWidth) +
                      " × " + std::to_string(contentHeight) + " dot image.");
  }
  // Checked here so that a missing application throws when the steps are added, not later while
  // some band is being painted.
  requireGuiApplication();
  // Each ruler is clipped to its own band, so no stroke end reaches the vernier's corner.
  const QRect below(0, contentHeight, contentWidth, band);
  // The lambdas capture by value because the scene paints them after this function returns; each
  // one translates so that its ruler draws from its own band's top left.
  scene.add(below, below, [=](QPainter& painter) {
    painter.translate(0, contentHeight);
    paintHorizontal(painter, contentWidth, band, dpi);
  });
  const QRect right(contentWidth, 0, band, contentHeight);
  scene.add(right, right, [=](QPainter& painter) {
    painter.translate(contentWidth, 0);
    paintVertical(painter, band, contentHeight, dpi);
  });
  // As on a vernier image of its own: nothing beyond the B × B corner.
  const QRect corner(contentWidth, contentHeight, band, band);
  scene.add(corner, corner, [=](QPainter& painter) {
    painter.translate(contentWidth, contentHeight);
    paintVernier(painter, dpi);
  });
}

QImage Ruler::horizontal(double lengthMm, double dpi) {
  const int band = bandDots(dpi);
  const std::int64_t length = lengthDots(lengthMm, dpi);
  // The length is checked in 64 bits here, before it is narrowed to int for the image.
  requireRasterSize(length, band);
  return record(static_cast<int>(length), band, [&](QPainter& canvas) {
    paintHorizontal(canvas, static_cast<double>(length), band, dpi);
  });
}

QImage Ruler::vertical(double lengthMm, double dpi) {
  const int band = bandDots(dpi);
  const std::int64_t length = lengthDots(lengthMm, dpi);
  requireRasterSize(band, length);
  return record(band, static_cast<int>(length), [&](QPainter& canvas) {
    paintVertical(canvas, band, static_cast<double>(length), dpi);
  });
}

QImage Ruler::vernier(double dpi) {
  const int band = bandDots(dpi);
  requireRasterSize(band, band);
  return record(band, band, [&](QPainter& canvas) { paintVernier(canvas, dpi); });
}

void Ruler::requireGuiApplication() {
  // Without a QGuiApplication Qt has no font database and aborts on the first label.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    throw RenderError("Rulers can only be drawn while a QGuiApplication is running.");
  }
}

QImage Ruler::record(int width, int height, const std::function<void(QPainter&)>& paint) {
  requireGuiApplication();
  // A null image means the allocation failed; it is reported instead of painting into nothing.
  QImage image = newRasterImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    throw RenderError("Out of memory for a " + std::to_string(width) + " × " +
                      std::to_string(height) + " dot image.");
  }
  // Filled white first, since strokes and text leave the rest of the image untouched.
  image.fill(Qt::white);
  QPainter canvas(&image);
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setRenderHint(QPainter::TextAntialiasing);
  paint(canvas);
  canvas.end();
  return image;
}

RulerFont Ruler::font(QPainter& canvas, double dotsPerMm) {
  const QFontMetricsF regular(labelFont(canvas, dotsPerMm, false), canvas.device());
  const QFontMetricsF bold(labelFont(canvas, dotsPerMm, true), canvas.device());
  // The width lambda holds the painter by reference, so the RulerFont is valid only while `canvas`
  // is; each caller here uses it within a single paint call. Dot metrics are divided by dots per
  // mm because the layout works in millimetres.
  return RulerFont{.widthMm =
                       [&canvas, dotsPerMm](std::string_view text, bool isBold) {
                         return labelSize(canvas, QString::fromUtf8(text.data(),
                                                                    static_cast<qsizetype>(
                                                                        text.size())),
                                          dotsPerMm, isBold)
                                    .width() /
                                dotsPerMm;
                       },
                   .heightMm = regular.height() / dotsPerMm,
                   .lineSpacingMm = bold.lineSpacing() / dotsPerMm};
}

void Ruler::paint(QPainter& canvas, const RulerDrawing& drawing, double dpi) {
  const double c = dotsPerMm(dpi);
  // Strokes go first so labels are drawn over them; each stroke sets its own pen because widths
  // can differ from stroke to stroke.
  for (const RulerStroke& line : drawing.strokes) {
    canvas.setPen(stroke(dpi, line.widthMm));
    canvas.drawLine(QLineF(line.x0 * c, line.y0 * c, line.x1 * c, line.y1 * c));
  }
  for (const RulerLabel& text : drawing.labels) {
    label(canvas, QString::fromStdString(text.text), text.x * c, text.y * c, c, text.bold);
  }
}

void Ruler::paintHorizontal(QPainter& canvas, double lengthDots, double band, double dpi) {
  const double c = dotsPerMm(dpi);
  paint(canvas, horizontalRuler(lengthDots / c, band / c, font(canvas, c)), dpi);
}

void Ruler::paintVertical(QPainter& canvas, double band, double lengthDots, double dpi) {
  const double c = dotsPerMm(dpi);
  // A band of rows paints only the ticks that can reach it.
  const QRectF visible = visibleArea(canvas);
  paint(canvas,
        verticalRuler(lengthDots / c, band / c, font(canvas, c), visible.top() / c,
                      visible.bottom() / c),
        dpi);
}

void Ruler::paintVernier(QPainter& canvas, double dpi) {
  const double c = dotsPerMm(dpi);
  paint(canvas, vernierDrawing(font(canvas, c)), dpi);
}

void Ruler::label(QPainter& canvas, const QString& text, double x, double y, double dotsPerMm,
                  bool bold) {
  const QFont font = labelFont(canvas, dotsPerMm, bold);
  const QFontMetricsF metrics(font, canvas.device());
  canvas.setFont(font);
  canvas.setPen(Qt::black);
  // (x, y) is the label's top-left corner; Qt draws from the baseline.
  canvas.drawText(QPointF(x, y + metrics.ascent()), text);
}

QSizeF Ruler::labelSize(QPainter& canvas, const QString& text, double dotsPerMm, bool bold) {
  const QFontMetricsF metrics(labelFont(canvas, dotsPerMm, bold), canvas.device());
  // The advance width and the font's full height, both in dots, measured with the same font that
  // label() draws with.
  return {metrics.horizontalAdvance(text), metrics.height()};
}

QPen Ruler::stroke(double dpi, double widthMm) {
  // FlatCap ends each line exactly at its endpoints; a square cap would lengthen every tick by
  // half the stroke width.
  QPen pen(Qt::black, strokeWidthDots(dpi, widthMm), Qt::SolidLine, Qt::FlatCap);
  return pen;
}

}  // namespace kelm
