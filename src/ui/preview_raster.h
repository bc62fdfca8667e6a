// What the preview shows, drawn off the window's thread with the printer's own painter: the dots
// of the workspace's print (every dot of the PNG, rulers included) or of one page of its sheet
// (the sheet PDF's page at the sheet's resolution), and the same shrunk for the screen.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "labels/batch.h"
#include "models/app_settings.h"
#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"

namespace kelm {

// How large the pane shows a raster: at a true scale, or fitted to the room it has.
struct PreviewFraming {
  // Device pixels a printed millimetre at a true scale; none for Fit.
  std::optional<double> pxPerMm;
  QSize room;  // device pixels Fit may fill

  // A fitted print is never magnified past this many pixels a dot, and only by whole pixels,
  // so its dots stay square and sharp.
  static constexpr int kMaxFitMagnification = 4;
  // No side is shown longer than this many device pixels, however far the zoom goes.
  static constexpr double kMaxShownPx = 30000;

  // Device pixels a dot for a raster of `dots` printed at `dpi`: within a hair of a whole
  // number it is that number, so a true scale of one pixel a dot shows each dot as one pixel.
  double scaleFor(QSize dots, double dpi) const;

  bool operator==(const PreviewFraming&) const = default;
};

struct PreviewRequest {
  std::uint64_t generation = 0;
  // The single code or combined label of these settings, with its rulers...
  std::optional<AppSettings> print;
  // ...or page `page` (from 0) of this sheet.
  std::shared_ptr<const std::optional<Batch>> sheet;
  std::int64_t page = 0;
  PreviewFraming framing;
};

struct PreviewRaster {
  std::uint64_t generation = 0;
  // One pixel a dot, 1-bit, a set bit black (Format_Mono), or in colour (Format_RGB888) when a
  // colour logo shows, as in the PNG; null when nothing was drawn.
  QImage dots;
  double dpi = 0;
  // Why nothing was drawn, when the print refuses: the message of its refusal.
  std::optional<QString> refusal;
  std::int64_t page = 0;
  std::int64_t pages = 0;
  // Device pixels a dot the framing gives, and below 1 the dots averaged to that scale (grey).
  double scale = 1;
  QImage shrunk;
  // The print decoded back as a scanner would and held against the design ("Reads back · grade
  // A", or why not); none for a sheet's page or a refusal.
  std::optional<QString> scanLine;
};

// Thrown out of drawing when a newer edit has made the raster under way useless.
struct PreviewSuperseded {};

// Draws `request`; `superseded` is asked between bands of rows and ends the drawing with
// PreviewSuperseded when it answers true. A refusal (EncoderError, RenderError, a sheet the PDF
// refuses) comes back as the raster's refusal.
PreviewRaster drawPreview(const PreviewRequest& request,
                          const std::shared_ptr<const MonoFont>& font,
                          const std::function<bool()>& superseded);

// The scene's dots as a 1-bit image (Format_Mono, index 1 black).
QImage monoImage(const DotScene& scene, const std::function<bool()>& superseded = {});

// The scene's dots with its colour patches over them (Format_RGB888), as the PNG holds them.
QImage colourImage(const DotScene& scene, const std::function<bool()>& superseded = {});

// `mono` shrunk by `scale` (below 1) to ceil(width × scale) × ceil(height × scale) grey pixels,
// each the share of white among the dots whose centres fall in it.
QImage shrunkImage(const QImage& mono, double scale);

}  // namespace kelm
