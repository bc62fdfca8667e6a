#include "render/ruler.h"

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
#include "render/png_writer.h"
#include "render/raster_image.h"
#include "render/raster_limits.h"
#include "render/raster_scene.h"
#include "render/render_error.h"
#include "render/text_block.h"

namespace kelm {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kBandMm = 13;
constexpr double kThinMm = 0.12;
constexpr double kThickMm = 0.18;
constexpr double kVernierThickMm = 0.2;
constexpr double kLabelMm = 2.4;
constexpr double kMinStrokeDots = 0.6;
constexpr double kMaxStrokeDots = 6;
const QString kInchSign = QStringLiteral("\"");

struct Tick {
  double lengthMm;
  double strokeMm;
  bool labelled;
};

// Every millimetre; longer and thicker every 5 and 10, numbered every 10 from 10 on.
Tick millimetreTick(std::int64_t i) {
  if (i % 10 == 0) return {3.6, kThickMm, i > 0};
  if (i % 5 == 0) return {2.3, kThinMm, false};
  return {1.3, kThinMm, false};
}

// Every sixteenth of an inch; longer at quarters, halves and whole inches, numbered every inch
// from 1 on.
Tick sixteenthTick(std::int64_t i) {
  if (i % 16 == 0) return {3.6, kThickMm, i > 0};
  if (i % 8 == 0) return {2.6, kThinMm, false};
  if (i % 4 == 0) return {1.9, kThinMm, false};
  return {1.1, kThinMm, false};
}

double dotsPerMm(double dpi) {
  return dpi / kMmPerInch;
}

std::string numberText(double value) {
  return QString::number(value, 'g', 12).toStdString();
}

void requireDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) {
    throw RenderError("Rulers need a resolution greater than 0 DPI, not " + numberText(dpi) + ".");
  }
}

// A ruler's length in whole dots; the ruler must have at least one.
std::int64_t lengthDots(double lengthMm, double dpi) {
  if (!std::isfinite(lengthMm) || lengthMm < 0) {
    throw RenderError("A ruler's length must be 0 mm or more, not " + numberText(lengthMm) + ".");
  }
  return roundHalfAway(lengthMm * dotsPerMm(dpi));
}

QFont labelFont(QPainter& canvas, double dotsPerMm, bool bold) {
  QFont font = monospaceFont();
  // Qt sizes fonts in points at the canvas's logical DPI; convert so the size is exact in dots.
  font.setPointSizeF(kLabelMm * dotsPerMm * 72.0 / canvas.device()->logicalDpiY());
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

int Ruler::bandDots(double dpi) {
  requireDpi(dpi);
  if (const std::optional<int> band = drawableBandDots(dpi)) return *band;
  const std::int64_t band = roundHalfAway(dotsPerMm(dpi) * kBandMm);
  if (band < 1) {
    throw RenderError("At " + numberText(dpi) +
                      " DPI a 13 mm ruler would be less than one dot deep.");
  }
  throw RenderError("At " + numberText(dpi) + " DPI a 13 mm ruler would be " +
                    std::to_string(band) +
                    " dots deep; images are limited to 30,000 dots on a side.");
}

std::optional<int> Ruler::drawableBandDots(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) return std::nullopt;
  const std::int64_t band = roundHalfAway(dotsPerMm(dpi) * kBandMm);
  if (band < 1 || band > kMaxRasterSideDots) return std::nullopt;
  return static_cast<int>(band);
}

double Ruler::strokeWidthDots(double dpi, double widthMm) {
  return std::clamp(dotsPerMm(dpi) * widthMm, kMinStrokeDots, kMaxStrokeDots);
}

QImage Ruler::addRulers(const QImage& image, double dpi) {
  if (image.isNull()) throw RenderError("There is no image to add rulers to.");
  const int band = bandDots(dpi);
  const int width = image.width();
  const int height = image.height();
  requireRasterSize(std::int64_t{width} + band, std::int64_t{height} + band);
  QImage framed = record(width + band, height + band, [&](QPainter& canvas) {
    // Source and target rectangles of the same size: copied dot for dot, whatever the image's
    // device pixel ratio.
    canvas.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
  });
  paintRulers(framed, width, height, dpi);
  return framed;
}

void Ruler::paintRulers(QImage& canvas, int contentWidth, int contentHeight, double dpi) {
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
  requireGuiApplication();
  // Each ruler is clipped to its own band, so no stroke end reaches the vernier's corner.
  const QRect below(0, contentHeight, contentWidth, band);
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

std::vector<unsigned char> Ruler::png(const QImage& image) {
  return encodePng(image, std::nullopt);
}

void Ruler::requireGuiApplication() {
  // Without a QGuiApplication Qt has no font database and aborts on the first label.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    throw RenderError("Rulers can only be drawn while a QGuiApplication is running.");
  }
}

QImage Ruler::record(int width, int height, const std::function<void(QPainter&)>& paint) {
  requireGuiApplication();
  QImage image = newRasterImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    throw RenderError("Out of memory for a " + std::to_string(width) + " × " +
                      std::to_string(height) + " dot image.");
  }
  image.fill(Qt::white);
  QPainter canvas(&image);
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setRenderHint(QPainter::TextAntialiasing);
  paint(canvas);
  canvas.end();
  return image;
}

// Labels are drawn only where they fit whole: a number cut by the ruler's end would be misread,
// and in addRulers it would spill into the vernier's corner.
void Ruler::paintHorizontal(QPainter& canvas, double lengthDots, double band, double dpi) {
  const double c = dotsPerMm(dpi);

  const auto lastMm = static_cast<std::int64_t>(std::floor(lengthDots / c));
  for (std::int64_t i = 0; i <= lastMm; ++i) {
    const Tick tick = millimetreTick(i);
    const double x = static_cast<double>(i) * c;
    canvas.setPen(stroke(dpi, tick.strokeMm));
    canvas.drawLine(QLineF(x, 0, x, tick.lengthMm * c));
    const QString text = QString::number(i);
    if (tick.labelled && x + c + labelSize(canvas, text, c).width() <= lengthDots) {
      label(canvas, text, x + c, 0.4 * c, c);
    }
  }
  const QString mm = QStringLiteral("mm");
  if (0.6 * c + labelSize(canvas, mm, c, true).width() <= lengthDots) {
    label(canvas, mm, 0.6 * c, 0.3 * c, c, true);
  }

  const auto lastSixteenth =
      static_cast<std::int64_t>(std::floor(lengthDots / c / kMmPerInch * 16));
  for (std::int64_t i = 0; i <= lastSixteenth; ++i) {
    const Tick tick = sixteenthTick(i);
    const double x = static_cast<double>(i) * dpi / 16;
    canvas.setPen(stroke(dpi, tick.strokeMm));
    canvas.drawLine(QLineF(x, band - tick.lengthMm * c, x, band));
    const QString text = QString::number(i / 16) + kInchSign;
    if (tick.labelled && x + c + labelSize(canvas, text, c).width() <= lengthDots) {
      label(canvas, text, x + c, band - 3.4 * c, c);
    }
  }
  const QString in = QStringLiteral("in");
  if (0.6 * c + labelSize(canvas, in, c, true).width() <= lengthDots) {
    label(canvas, in, 0.6 * c, band - 3.4 * c, c, true);
  }
}

void Ruler::paintVertical(QPainter& canvas, double band, double lengthDots, double dpi) {
  const double c = dotsPerMm(dpi);
  // A band of rows paints the ticks that can reach it: a tick's stroke and label lie within
  // 5 mm of it.
  const QRectF visible = visibleArea(canvas);
  const auto reaches = [&](double y) {
    return y >= visible.top() - 5 * c && y <= visible.bottom() + 5 * c;
  };

  const auto lastMm = static_cast<std::int64_t>(std::floor(lengthDots / c));
  for (std::int64_t i = 0; i <= lastMm; ++i) {
    const Tick tick = millimetreTick(i);
    const double y = static_cast<double>(i) * c;
    if (!reaches(y)) continue;
    canvas.setPen(stroke(dpi, tick.strokeMm));
    canvas.drawLine(QLineF(0, y, tick.lengthMm * c, y));
    const QString text = QString::number(i);
    if (tick.labelled && y + 0.3 * c + labelSize(canvas, text, c).height() <= lengthDots) {
      label(canvas, text, 0.4 * c, y + 0.3 * c, c);
    }
  }

  const auto lastSixteenth =
      static_cast<std::int64_t>(std::floor(lengthDots / c / kMmPerInch * 16));
  for (std::int64_t i = 0; i <= lastSixteenth; ++i) {
    const Tick tick = sixteenthTick(i);
    const double y = static_cast<double>(i) * dpi / 16;
    if (!reaches(y)) continue;
    canvas.setPen(stroke(dpi, tick.strokeMm));
    canvas.drawLine(QLineF(band - tick.lengthMm * c, y, band, y));
    const QString text = QString::number(i / 16) + kInchSign;
    const QSizeF size = labelSize(canvas, text, c);
    if (tick.labelled && y + 0.3 * c + size.height() <= lengthDots) {
      // From 10 inches on the label is wider than the 3.2 mm it is given; it moves left instead
      // of running off the band.
      label(canvas, text, std::min(band - 3.2 * c, band - size.width()), y + 0.3 * c, c);
    }
  }
}

void Ruler::paintVernier(QPainter& canvas, double dpi) {
  const double c = dotsPerMm(dpi);
  canvas.setPen(stroke(dpi, kVernierThickMm));
  canvas.drawLine(QLineF(1 * c, 2 * c, 10 * c, 2 * c));
  // Ten divisions of 0.9 mm: against a millimetre scale each is 0.1 mm short.
  for (int i = 0; i <= 10; ++i) {
    const double x = i * 0.9 + 1;
    const bool major = i % 5 == 0;
    canvas.setPen(stroke(dpi, major ? kVernierThickMm : kThinMm));
    canvas.drawLine(QLineF(x * c, 2 * c, x * c, 4 * c));
    if (major) label(canvas, QString::number(i), (x - 0.4) * c, 4.1 * c, c);
  }
  // "vernier 0.1mm" on one line is about 19 mm wide and would be cut off by the 13 mm square, so
  // the title takes two lines, which fit.
  const double lineDots = QFontMetricsF(labelFont(canvas, c, true), canvas.device()).lineSpacing();
  label(canvas, QStringLiteral("vernier"), 1 * c, 6.4 * c, c, true);
  label(canvas, QStringLiteral("0.1mm"), 1 * c, 6.4 * c + lineDots, c, true);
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
  return {metrics.horizontalAdvance(text), metrics.height()};
}

QPen Ruler::stroke(double dpi, double widthMm) {
  QPen pen(Qt::black, strokeWidthDots(dpi, widthMm), Qt::SolidLine, Qt::FlatCap);
  return pen;
}

}  // namespace kelm
