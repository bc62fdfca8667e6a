#include "render/raster/raster_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "models/number_format.h"
#include "render/caption_metrics.h"
#include "render/drawable_parameters.h"
#include "render/function_modules.h"
#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"
#include "render/symbol_drawing.h"
#include "render/render_error.h"
#include "render/raster/text_block.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

// k millimetres in dots, the quotient k / 25.4 taken first.
double mmToDots(double mm, double dpi) {
  return mm / 25.4 * dpi;
}

// Bars outside what the painter can show are skipped: a band of rows paints only its own.
void fillBars(QPainter& painter, const BarcodeLayout& layout) {
  const QRectF visible = visibleArea(painter);
  for (const BarElement& bar : layout.bars) {
    const QRectF rect(bar.left, bar.top, bar.width, bar.height);
    if (bar.black && rect.intersects(visible)) painter.fillRect(rect, Qt::black);
  }
}

// Whether drawing `logo` can put colour into the image: grey pixels stay grey however they are
// scaled, blended or clipped.
bool bringsColour(const EncodeConfig& config, const std::optional<QImage>& logo) {
  return is2D(config.symbology) && config.logoSideMm > 0 && logo && !logo->isNull() &&
         !logo->allGray();
}

}  // namespace

QImage RasterRenderer::render(const EncodeConfig& config,
                              const std::optional<LabelCaption>& caption,
                              const std::optional<QImage>& logo) {
  return scene(config, caption, logo).image();
}

// One canvas holds the symbol, the caption band below it and the caller's margin.
RasterScene RasterRenderer::scene(const EncodeConfig& config,
                                  const std::optional<LabelCaption>& caption,
                                  const std::optional<QImage>& logo, const CanvasOptions& options) {
  requireDrawableParameters(config);
  SymbolPainting symbol = layout(config, logo);
  std::optional<CaptionBand> band;
  if (caption && caption->isNotEmpty()) band = layoutCaption(*caption, symbol.width, config.dpi);
  const std::int64_t height = band ? symbol.height + band->height : symbol.height;

  RasterScene scene(symbol.width + options.marginDots, height + options.marginDots);
  // Whatever reaches past the symbol's own image is cut off, as on a canvas of its size.
  const QRect symbolRect(0, 0, static_cast<int>(symbol.width), static_cast<int>(symbol.height));
  scene.add(symbolRect, symbolRect, std::move(symbol.paint));
  if (band) {
    auto text = std::make_shared<const TextBlock>(std::move(band->text));
    const QPointF topLeft(band->left, static_cast<double>(symbol.height + band->gap));
    scene.add(
        text->reach(topLeft), std::nullopt,
        [text, topLeft](QPainter& painter) { text->paint(painter, topLeft, Qt::black); },
        text->unsplitRows());
  }
  if (bringsColour(config, logo)) scene.markColour();
  return scene;
}

RasterRenderer::SymbolPainting RasterRenderer::layout(const EncodeConfig& config,
                                                      std::optional<QImage> logo) {
  SymbolDrawing drawing = drawSymbol(config);
  const double q = drawing.quiet;
  if (!is2D(config.symbology)) {
    return {drawing.width, drawing.height,
            [layout = std::move(drawing.layout), q](QPainter& painter) {
              painter.translate(q, q);
              fillBars(painter, layout);
              const QRectF visible = visibleArea(painter);
              for (const TextElement& text : layout.texts) {
                // Glyphs may reach a little past their line; a line's height on every side holds
                // them.
                const QRectF reach =
                    QRectF(text.left, text.top, text.width, text.height)
                        .adjusted(-text.height, -text.height, text.height, text.height);
                if (reach.intersects(visible)) paintText(painter, text, Qt::black);
              }
            }};
  }
  const SymbolFrame frame{static_cast<double>(drawing.width),
                          static_cast<double>(drawing.moduleDots), q, drawing.modules,
                          drawing.qrVersion};
  return {drawing.width, drawing.height,
          [layout = std::move(drawing.layout), frame, q, config,
           logo = std::move(logo)](QPainter& painter) {
            painter.save();
            painter.translate(q, q);
            fillBars(painter, layout);
            painter.restore();
            if (config.logoSideMm > 0) paintLogo(painter, config, frame, logo);
          }};
}

void RasterRenderer::paintLogo(QPainter& painter, const EncodeConfig& config,
                               const SymbolFrame& frame, const std::optional<QImage>& logo) {
  // The side in dots is checked, not only the millimetres: a side that rounds to nothing would
  // divide by zero below.
  const double logoSide = mmToDots(config.logoSideMm, config.dpi);
  if (!std::isfinite(logoSide)) throw RenderError("The logo side is not a number of dots.");
  const double centre = frame.side / 2;
  const QRectF logoSquare(centre - logoSide / 2, centre - logoSide / 2, logoSide, logoSide);
  // One module of white margin around the logo. What lies outside the image changes nothing.
  const QRectF imageRect(0, 0, frame.side, frame.side);
  const QRectF deadSpace =
      logoSquare.adjusted(-frame.module, -frame.module, frame.module, frame.module)
          .intersected(imageRect);
  // Nothing to do in a band of rows that does not reach the dead space.
  if (deadSpace.isEmpty() || !deadSpace.intersects(visibleArea(painter))) return;

  const QPainterPath clip =
      deadSpaceClip(deadSpace, functionModules(config, frame.qrVersion, frame.modules),
                    frame.modules, frame.module, frame.quiet);
  // Filling the path itself keeps soft edges where the dead space ends between dots; Qt would
  // snap a rectangular clip to whole dots.
  painter.fillPath(clip, Qt::white);
  // A logo less than a dot wide has nothing to show; its dead space is still cleared.
  if (logo && !logo->isNull() && logoSide >= 1) {
    painter.save();
    painter.setClipPath(clip);
    // The whole logo stretched into its square, unsmoothed. Only the part inside the image is
    // drawn, so an oversized square cannot blow up the drawing coordinates.
    const QRectF target = logoSquare.intersected(imageRect);
    const double scaleX = logo->width() / logoSide;
    const double scaleY = logo->height() / logoSide;
    const QRectF source((target.left() - logoSquare.left()) * scaleX,
                        (target.top() - logoSquare.top()) * scaleY, target.width() * scaleX,
                        target.height() * scaleY);
    painter.drawImage(target, *logo, source);
    painter.restore();
  }
}

QPainterPath RasterRenderer::deadSpaceClip(const QRectF& deadSpace,
                                           const FunctionPredicate& isFunction, int moduleCount,
                                           double moduleDots, double quietDots) {
  const auto moduleIndex = [&](double dots, bool roundUp) {
    const double index = (dots - quietDots) / moduleDots;
    return static_cast<int>(
        std::clamp(roundUp ? std::ceil(index) : std::floor(index), 0.0, moduleCount - 1.0));
  };
  const int firstColumn = moduleIndex(deadSpace.left(), false);
  const int lastColumn = moduleIndex(deadSpace.right(), true);
  const int firstRow = moduleIndex(deadSpace.top(), false);
  const int lastRow = moduleIndex(deadSpace.bottom(), true);

  // The function modules that touch the dead space, joined into runs along each row, are
  // subtracted in one go.
  QPainterPath spared;
  for (int row = firstRow; row <= lastRow; ++row) {
    int column = firstColumn;
    while (column <= lastColumn) {
      if (!isFunction(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column <= lastColumn && isFunction(row, column))
        ++column;
      spared.addRect(start * moduleDots + quietDots, row * moduleDots + quietDots,
                     (column - start) * moduleDots, moduleDots);
    }
  }
  QPainterPath clip;
  clip.addRect(deadSpace);
  if (spared.isEmpty()) return clip;
  return clip.subtracted(spared);
}

void RasterRenderer::paintText(QPainter& painter, const TextElement& text, const QColor& colour) {
  const std::vector<StyledSpan> spans{{QString::fromStdString(text.text), false}};
  double size = 0.9 * text.height;
  // A human-readable line stays one line: wrapped, it would run into the quiet zone below.
  const TextBlock natural(spans, size, 1.0e7, text.align, std::nullopt, painter.device());
  if (natural.width() > text.width && text.width > 0) size *= 0.98 * text.width / natural.width();
  const TextBlock block(spans, size, text.width, text.align, std::nullopt, painter.device());
  double left = text.left;
  if (text.align == TextAlign::center) left += (text.width - block.width()) / 2;
  if (text.align == TextAlign::right) left += text.width - block.width();
  block.paint(painter, QPointF(left, text.top), colour);
}

RasterRenderer::CaptionBand RasterRenderer::layoutCaption(const LabelCaption& caption,
                                                          std::int64_t imageWidth, double dpi) {
  const CaptionBandDots dots = captionBandDots(dpi);
  std::vector<StyledSpan> spans;
  if (!caption.plain.empty()) spans.push_back({QString::fromStdString(caption.plain), false});
  if (!caption.boldTail.empty()) spans.push_back({QString::fromStdString(caption.boldTail), true});
  // Laid out for a raster at the canvas's resolution, before the canvas exists.
  const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  TextBlock block(spans, dots.fontSize, static_cast<double>(imageWidth) - 2 * dots.sideMargin,
                  TextAlign::center, CaptionMetrics::kLineHeight, &device);
  const auto textHeight = static_cast<std::int64_t>(std::ceil(block.height()));
  const double left = (static_cast<double>(imageWidth) - block.width()) / 2;
  return {dots.gap + textHeight + dots.bottomMargin, dots.gap, left, std::move(block)};
}

}  // namespace kelm
