#include "render/raster_renderer.h"

#include <algorithm>
#include <cmath>

#include "models/number_format.h"
#include "render/qr_structure.h"
#include "render/raster_canvas.h"
#include "render/render_error.h"
#include "render/text_block.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

const QString kTextFamily = QStringLiteral("monospace");

// k millimetres in dots, the quotient k / 25.4 taken first.
double mmToDots(double mm, double dpi) {
  return mm / 25.4 * dpi;
}

void checkPrintParameters(const EncodeConfig& config) {
  if (!(config.dpi > 0)) throw RenderError("Resolution must be greater than 0 DPI.");
  if (!(config.xDimensionMm > 0)) throw RenderError("X-dimension must be greater than 0 mm.");
  if (!is2D(config.symbology) && !(config.barHeightMm > 0)) {
    throw RenderError("Bar height must be greater than 0 mm.");
  }
  if (is2D(config.symbology) && config.logoSideMm > 0 && !std::isfinite(config.logoSideMm)) {
    throw RenderError("Logo side must be a finite number of millimetres.");
  }
}

void fillBars(QPainter& painter, const BarcodeLayout& layout) {
  for (const BarElement& bar : layout.bars) {
    if (bar.black) painter.fillRect(QRectF(bar.left, bar.top, bar.width, bar.height), Qt::black);
  }
}

}  // namespace

QImage RasterRenderer::render(const EncodeConfig& config,
                              const std::optional<LabelCaption>& caption,
                              const std::optional<QImage>& logo) {
  checkPrintParameters(config);
  const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  QImage image = is2D(config.symbology) ? render2d(config, m, logo) : render1d(config);
  if (caption && caption->isNotEmpty()) image = addCaption(image, *caption, config.dpi);
  return RasterCanvas::finish(std::move(image));
}

QImage RasterRenderer::render1d(const EncodeConfig& config) {
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology);
  const EncodedSymbol symbol = encoder.encode(config.data);
  const LinearGeometry g = LinearGeometry::of(config, symbol.moduleCount());
  const auto q = static_cast<double>(g.quietDots);

  QImage image = RasterCanvas::blank(g.imageWidthDots(), g.imageHeightDots());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The quiet zone lies on all four sides, top and bottom included.
  painter.translate(q, q);
  const BarcodeLayout layout = encoder.layout(
      symbol, static_cast<double>(g.symbolWidthDots()), g.symbolHeightDots(),
      TextRequest{g.fontHeightDots, g.textPaddingDots, static_cast<double>(g.leftMarginDots)});
  fillBars(painter, layout);
  for (const TextElement& text : layout.texts)
    paintText(painter, text, Qt::black);
  painter.end();
  return image;
}

QImage RasterRenderer::render2d(const EncodeConfig& config, std::int64_t m,
                                const std::optional<QImage>& logo) {
  std::optional<int> version;
  std::optional<EncodedSymbol> encoded;
  BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, config.ecLevel);
  if (config.symbology == Symbology::qrCode) {
    // The version the sizer reports, so the drawn symbol has the module count that was sized.
    version = QrCapacity::minVersionForBytes(config.byteCount(), config.ecLevel);
    encoder = BarcodeFactory::qr(config.ecLevel, version);
  } else if (auto chosen = DataMatrixChoice::choose(config.data)) {
    // Likewise the Data Matrix size the sizer reports.
    encoded = std::move(chosen->symbol);
  }
  // Without a size that holds the data, the encoder states why.
  const EncodedSymbol symbol = encoded ? std::move(*encoded) : encoder.encode(config.data);
  const std::int64_t n = symbol.moduleCount();
  const std::int64_t side = m * n;
  const std::int64_t q = m * quietZoneModules(config.symbology);
  const std::int64_t imageSide = side + 2 * q;

  QImage image = RasterCanvas::blank(imageSide, imageSide);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.save();
  painter.translate(static_cast<double>(q), static_cast<double>(q));
  fillBars(painter, encoder.layout(symbol, static_cast<double>(side), static_cast<double>(side)));
  painter.restore();

  if (config.logoSideMm > 0) {
    paintLogo(painter, config,
              {static_cast<double>(imageSide), static_cast<double>(m), static_cast<double>(q),
               static_cast<int>(n), version},
              logo);
  }
  painter.end();
  return image;
}

void RasterRenderer::paintLogo(QPainter& painter, const EncodeConfig& config,
                               const SymbolFrame& frame, const std::optional<QImage>& logo) {
  const double logoSide = mmToDots(config.logoSideMm, config.dpi);
  const double centre = frame.side / 2;
  const QRectF logoSquare(centre - logoSide / 2, centre - logoSide / 2, logoSide, logoSide);
  // One module of white margin around the logo. What lies outside the image changes nothing.
  const QRectF imageRect(0, 0, frame.side, frame.side);
  const QRectF deadSpace =
      logoSquare.adjusted(-frame.module, -frame.module, frame.module, frame.module)
          .intersected(imageRect);
  if (deadSpace.isEmpty()) return;

  const QPainterPath clip =
      deadSpaceClip(deadSpace, functionPredicate(config, frame.qrVersion, frame.modules),
                    frame.modules, frame.module, frame.quiet);
  // Filling the path itself keeps soft edges where the dead space ends between dots; Qt would
  // snap a rectangular clip to whole dots.
  painter.fillPath(clip, Qt::white);
  if (logo && !logo->isNull()) {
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

FunctionPredicate RasterRenderer::functionPredicate(const EncodeConfig& config,
                                                    std::optional<int> qrVersion, int moduleCount) {
  if (config.symbology == Symbology::qrCode && qrVersion) {
    return [structure = QrStructure(*qrVersion)](int row, int column) {
      return structure.isFunction(row, column);
    };
  }
  // Data Matrix: the outer ring, its L-shaped finder and clock track.
  return [last = moduleCount - 1](int row, int column) {
    return row == 0 || column == 0 || row == last || column == last;
  };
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
  const TextBlock natural(spans, kTextFamily, size, 1.0e7, text.align, std::nullopt,
                          painter.device());
  if (natural.width() > text.width && text.width > 0) size *= 0.98 * text.width / natural.width();
  const TextBlock block(spans, kTextFamily, size, text.width, text.align, std::nullopt,
                        painter.device());
  double left = text.left;
  if (text.align == TextAlign::center) left += (text.width - block.width()) / 2;
  if (text.align == TextAlign::right) left += text.width - block.width();
  block.paint(painter, QPointF(left, text.top), colour);
}

QImage RasterRenderer::addCaption(const QImage& image, const LabelCaption& caption, double dpi) {
  const std::int64_t gap = roundHalfAway(mmToDots(2.5, dpi));
  const double sideMargin = mmToDots(1.5, dpi);
  const std::int64_t bottomMargin = roundHalfAway(mmToDots(1.5, dpi));
  const double fontSize = mmToDots(2.2, dpi);

  std::vector<StyledSpan> spans;
  if (!caption.plain.empty()) spans.push_back({QString::fromStdString(caption.plain), false});
  if (!caption.boldTail.empty()) spans.push_back({QString::fromStdString(caption.boldTail), true});
  const TextBlock block(spans, kTextFamily, fontSize, image.width() - 2 * sideMargin,
                        TextAlign::center, 1.3, &image);
  const auto textHeight = static_cast<std::int64_t>(std::ceil(block.height()));

  QImage banded =
      RasterCanvas::blank(image.width(), image.height() + gap + textHeight + bottomMargin);
  QPainter painter(&banded);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawImage(0, 0, image);
  block.paint(
      painter,
      QPointF((image.width() - block.width()) / 2, static_cast<double>(image.height() + gap)),
      Qt::black);
  painter.end();
  return banded;
}

}  // namespace kelm
