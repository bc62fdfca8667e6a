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
#include "sizing/print_parameters.h"
#include "symbols/barcode_factory.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/qr_capacity.h"

namespace kelm {

namespace {

// k millimetres in dots, the quotient k / 25.4 taken first.
double mmToDots(double mm, double dpi) {
  return mm / 25.4 * dpi;
}

// The parameters that shape the drawing, within the ranges the sizer states sizes for; a bar
// of no height draws nothing.
void checkPrintParameters(const EncodeConfig& config) {
  std::vector<std::optional<std::string>> problems{resolutionProblem(config.dpi),
                                                   xDimensionProblem(config.xDimensionMm)};
  if (is2D(config.symbology)) {
    problems.push_back(logoSideProblem(config.logoSideMm));
  } else if (!(config.barHeightMm > 0)) {
    problems.emplace_back("Bar height must be greater than 0 mm.");
  } else {
    problems.push_back(barHeightProblem(config.barHeightMm));
  }
  for (const auto& problem : problems) {
    if (problem) throw RenderError(*problem);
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

RasterSize RasterRenderer::plannedSize(const EncodeConfig& config,
                                       const std::optional<LabelCaption>& caption) {
  checkPrintParameters(config);
  RasterSize size;
  if (is2D(config.symbology)) {
    std::optional<int> version;
    const std::int64_t m = Dpi::moduleDots(config.xDimensionMm, config.dpi);
    const std::int64_t n = encode2d(config, version).moduleCount();
    size.width = size.height = m * n + 2 * m * quietZoneModules(config.symbology);
  } else {
    const EncodedSymbol symbol = BarcodeFactory::build(config.symbology).encode(config.data);
    const LinearGeometry g = LinearGeometry::of(config, symbol.moduleCount());
    size = RasterSize{.width = g.imageWidthDots(), .height = g.imageHeightDots()};
  }
  if (caption && caption->isNotEmpty()) {
    size.height += captionBandHeight(*caption, size.width, config.dpi);
  }
  return size;
}

EncodedSymbol RasterRenderer::encode2d(const EncodeConfig& config, std::optional<int>& version) {
  if (config.symbology == Symbology::qrCode) {
    // The version the sizer reports, so the drawn symbol has the module count that was sized.
    version = QrCapacity::minVersionForBytes(config.byteCount(), config.ecLevel);
    return BarcodeFactory::qr(config.ecLevel, version).encode(config.data);
  }
  // Likewise the Data Matrix size the sizer reports. Without a size that holds the data, the
  // encoder states why.
  if (auto chosen = DataMatrixChoice::choose(config.data)) return std::move(chosen->symbol);
  return BarcodeFactory::build(config.symbology, config.ecLevel).encode(config.data);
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
  const EncodedSymbol symbol = encode2d(config, version);
  const BarcodeEncoder encoder = BarcodeFactory::build(config.symbology, config.ecLevel);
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
  if (deadSpace.isEmpty()) return;

  const QPainterPath clip =
      deadSpaceClip(deadSpace, functionPredicate(config, frame.qrVersion, frame.modules),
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
  const TextBlock natural(spans, size, 1.0e7, text.align, std::nullopt, painter.device());
  if (natural.width() > text.width && text.width > 0) size *= 0.98 * text.width / natural.width();
  const TextBlock block(spans, size, text.width, text.align, std::nullopt, painter.device());
  double left = text.left;
  if (text.align == TextAlign::center) left += (text.width - block.width()) / 2;
  if (text.align == TextAlign::right) left += text.width - block.width();
  block.paint(painter, QPointF(left, text.top), colour);
}

namespace {

// The caption band's layout below an image `widthDots` wide: lengths in millimetres converted
// with the quotient k / 25.4 taken first.
struct CaptionBand {
  std::int64_t gap;
  std::int64_t bottomMargin;
  TextBlock block;
  std::int64_t textHeight;

  CaptionBand(const LabelCaption& caption, double widthDots, double dpi, const QPaintDevice* device)
      : gap(roundHalfAway(mmToDots(2.5, dpi))),
        bottomMargin(roundHalfAway(mmToDots(1.5, dpi))),
        block(spansOf(caption), mmToDots(2.2, dpi), widthDots - 2 * mmToDots(1.5, dpi),
              TextAlign::center, 1.3, device),
        textHeight(static_cast<std::int64_t>(std::ceil(block.height()))) {}

  std::int64_t height() const { return gap + textHeight + bottomMargin; }

  static std::vector<StyledSpan> spansOf(const LabelCaption& caption) {
    std::vector<StyledSpan> spans;
    if (!caption.plain.empty()) spans.push_back({QString::fromStdString(caption.plain), false});
    if (!caption.boldTail.empty()) {
      spans.push_back({QString::fromStdString(caption.boldTail), true});
    }
    return spans;
  }
};

}  // namespace

std::int64_t RasterRenderer::captionBandHeight(const LabelCaption& caption, std::int64_t widthDots,
                                               double dpi) {
  // Laid out for a raster like the one it will be painted on; every new raster has the same
  // logical resolution.
  const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  return CaptionBand(caption, static_cast<double>(widthDots), dpi, &probe).height();
}

QImage RasterRenderer::addCaption(const QImage& image, const LabelCaption& caption, double dpi) {
  const CaptionBand band(caption, image.width(), dpi, &image);
  QImage banded = RasterCanvas::blank(image.width(), image.height() + band.height());
  QPainter painter(&banded);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawImage(0, 0, image);
  band.block.paint(painter,
                   QPointF((image.width() - band.block.width()) / 2,
                           static_cast<double>(image.height() + band.gap)),
                   Qt::black);
  painter.end();
  return banded;
}

}  // namespace kelm
