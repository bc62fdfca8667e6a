#include "render/ruler_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "models/number_format.h"
#include "render/raster_limits.h"
#include "render/render_error.h"

namespace kelm {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kSixteenthMm = kMmPerInch / 16;
constexpr double kThinMm = 0.12;
constexpr double kThickMm = 0.18;
constexpr double kVernierThickMm = 0.2;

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

// Tick counts from the length, with a hair of slack so a length that is a whole number of
// millimetres in dots does not lose its last tick to rounding.
std::int64_t lastTick(double lengthMm, double stepMm) {
  return static_cast<std::int64_t>(std::floor(lengthMm / stepMm + 1e-9));
}

std::string inches(std::int64_t sixteenths) {
  return std::to_string(sixteenths / 16) + "\"";
}

std::string numberText(double value) {
  std::ostringstream out;
  out.precision(12);
  out << value;
  return out.str();
}

}  // namespace

std::optional<int> drawableRulerBandDots(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) return std::nullopt;
  const std::int64_t band = roundHalfAway(dpi / kMmPerInch * kRulerBandMm);
  if (band < 1 || band > kMaxRasterSideDots) return std::nullopt;
  return static_cast<int>(band);
}

int rulerBandDots(double dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) {
    throw RenderError("Rulers need a resolution greater than 0 DPI, not " + numberText(dpi) + ".");
  }
  if (const std::optional<int> band = drawableRulerBandDots(dpi)) return *band;
  const std::int64_t band = roundHalfAway(dpi / kMmPerInch * kRulerBandMm);
  if (band < 1) {
    throw RenderError("At " + numberText(dpi) +
                      " DPI a 13 mm ruler would be less than one dot deep.");
  }
  throw RenderError("At " + numberText(dpi) + " DPI a 13 mm ruler would be " +
                    std::to_string(band) +
                    " dots deep; images are limited to 30,000 dots on a side.");
}

double rulerStrokeDots(double dpi, double widthMm) {
  return std::clamp(dpi / kMmPerInch * widthMm, 0.6, 6.0);
}

RulerDrawing horizontalRuler(double lengthMm, double bandMm, const RulerFont& font) {
  RulerDrawing drawing;
  const std::int64_t lastMm = lastTick(lengthMm, 1);
  for (std::int64_t i = 0; i <= lastMm; ++i) {
    const Tick tick = millimetreTick(i);
    const auto x = static_cast<double>(i);
    drawing.strokes.push_back({x, 0, x, tick.lengthMm, tick.strokeMm});
    std::string text = std::to_string(i);
    if (tick.labelled && x + 1 + font.widthMm(text, false) <= lengthMm) {
      drawing.labels.push_back({std::move(text), x + 1, 0.4, false});
    }
  }
  if (0.6 + font.widthMm("mm", true) <= lengthMm) drawing.labels.push_back({"mm", 0.6, 0.3, true});

  const std::int64_t lastSixteenth = lastTick(lengthMm, kSixteenthMm);
  for (std::int64_t i = 0; i <= lastSixteenth; ++i) {
    const Tick tick = sixteenthTick(i);
    const double x = static_cast<double>(i) * kSixteenthMm;
    drawing.strokes.push_back({x, bandMm - tick.lengthMm, x, bandMm, tick.strokeMm});
    std::string text = inches(i);
    if (tick.labelled && x + 1 + font.widthMm(text, false) <= lengthMm) {
      drawing.labels.push_back({std::move(text), x + 1, bandMm - 3.4, false});
    }
  }
  if (0.6 + font.widthMm("in", true) <= lengthMm) {
    drawing.labels.push_back({"in", 0.6, bandMm - 3.4, true});
  }
  return drawing;
}

RulerDrawing verticalRuler(double lengthMm, double bandMm, const RulerFont& font, double fromMm,
                           double toMm) {
  RulerDrawing drawing;
  const auto reaches = [&](double y) { return y >= fromMm - 5 && y <= toMm + 5; };

  const std::int64_t lastMm = lastTick(lengthMm, 1);
  for (std::int64_t i = 0; i <= lastMm; ++i) {
    const Tick tick = millimetreTick(i);
    const auto y = static_cast<double>(i);
    if (!reaches(y)) continue;
    drawing.strokes.push_back({0, y, tick.lengthMm, y, tick.strokeMm});
    if (tick.labelled && y + 0.3 + font.heightMm <= lengthMm) {
      drawing.labels.push_back({std::to_string(i), 0.4, y + 0.3, false});
    }
  }

  const std::int64_t lastSixteenth = lastTick(lengthMm, kSixteenthMm);
  for (std::int64_t i = 0; i <= lastSixteenth; ++i) {
    const Tick tick = sixteenthTick(i);
    const double y = static_cast<double>(i) * kSixteenthMm;
    if (!reaches(y)) continue;
    drawing.strokes.push_back({bandMm - tick.lengthMm, y, bandMm, y, tick.strokeMm});
    std::string text = inches(i);
    if (tick.labelled && y + 0.3 + font.heightMm <= lengthMm) {
      // From 10 inches on the label is wider than the 3.2 mm it is given; it moves left instead
      // of running off the band.
      const double x = std::min(bandMm - 3.2, bandMm - font.widthMm(text, false));
      drawing.labels.push_back({std::move(text), x, y + 0.3, false});
    }
  }
  return drawing;
}

RulerDrawing vernierDrawing(const RulerFont& font) {
  RulerDrawing drawing;
  drawing.strokes.push_back({1, 2, 10, 2, kVernierThickMm});
  for (int i = 0; i <= 10; ++i) {
    const double x = i * 0.9 + 1;
    const bool major = i % 5 == 0;
    drawing.strokes.push_back({x, 2, x, 4, major ? kVernierThickMm : kThinMm});
    if (major) drawing.labels.push_back({std::to_string(i), x - 0.4, 4.1, false});
  }
  // "vernier 0.1mm" on one line is about 19 mm wide and would be cut off by the 13 mm square, so
  // the title takes two lines, which fit.
  drawing.labels.push_back({"vernier", 1, 6.4, true});
  drawing.labels.push_back({"0.1mm", 1, 6.4 + font.lineSpacingMm, true});
  return drawing;
}

}  // namespace kelm
