// Draws one symbol at the printer's resolution, one pixel per printer dot: bars or modules,
// human-readable text, quiet zones on every side, an optional caption band and, for 2D
// symbols, an optional centre logo in a dead space that spares the symbol's fixed structure.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "models/caption.h"
#include "models/encode_config.h"
#include "render/function_modules.h"
#include "render/raster/raster_canvas.h"
#include "render/raster/raster_scene.h"
#include "render/raster/text_block.h"
#include "symbols/barcode_elements.h"
#include "symbols/barcode_factory.h"

namespace kelm {

class RasterRenderer {
 public:
  // The symbol of `config` as an opaque 8-bit ARGB image. The logo is used by 2D symbols with a
  // logo side greater than 0; the caption adds a band below when either of its parts is set.
  // Throws EncoderError for a payload the symbology refuses, RenderError for print parameters
  // that describe no drawable raster (RasterTooLargeError beyond the size limits).
  static QImage render(const EncodeConfig& config,
                       const std::optional<LabelCaption>& caption = std::nullopt,
                       const std::optional<QImage>& logo = std::nullopt);

  // What `render` paints, as a scene the caller can add to and paint in bands; `options` give it
  // white room to the right and below for the caller's steps (the export's rulers).
  static RasterScene scene(const EncodeConfig& config, const std::optional<LabelCaption>& caption,
                           const std::optional<QImage>& logo, const CanvasOptions& options = {});

  // PNG bytes of `image` with its resolution recorded (pHYs).
  static std::vector<unsigned char> toPng(const QImage& image, double dpi);

 private:
  // A symbol's image size, and how to paint it onto a canvas whose top left is the image's.
  struct SymbolPainting {
    std::int64_t width;
    std::int64_t height;
    std::function<void(QPainter&)> paint;
  };
  // The caption band below the symbol: its height, the gap above the text, and the text placed.
  struct CaptionBand {
    std::int64_t height;
    std::int64_t gap;
    double left;
    TextBlock text;
  };
  static SymbolPainting layout(const EncodeConfig& config, std::optional<QImage> logo);
  static CaptionBand layoutCaption(const LabelCaption& caption, std::int64_t imageWidth,
                                   double dpi);
  static void paintText(QPainter& painter, const TextElement& text, const QColor& colour);

  struct SymbolFrame {
    double side;    // image side D
    double module;  // m
    double quiet;   // q
    int modules;    // N
    std::optional<int> qrVersion;
  };
  static void paintLogo(QPainter& painter, const EncodeConfig& config, const SymbolFrame& frame,
                        const std::optional<QImage>& logo);
  static QPainterPath deadSpaceClip(const QRectF& deadSpace, const FunctionPredicate& isFunction,
                                    int moduleCount, double moduleDots, double quietDots);
};

}  // namespace kelm
