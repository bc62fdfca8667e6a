/*
 * Turns a PreviewRequest into the raster the pane shows. scaleFor chooses device pixels per dot,
 * either from a true scale or by fitting the room. monoImage and colourImage copy the scene band
 * by band and ask superseded between bands. shrunkImage averages 1-bit dots into grey pixels for
 * scales below 1. drawPreview draws the single print or one sheet page, turns failures into a
 * refusal while letting PreviewSuperseded through, then fills in the scale and the shrunk image.
 */
#include "ui/preview_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "exports/dot_exports.h"
#include "formats/pdf/batch_pdf.h"
#include "render/dots/dot_sheet_page.h"

namespace kelm {

double PreviewFraming::scaleFor(QSize dots, double dpi) const {
  // An empty raster or a dpi that is zero, negative or NaN gets 1.
  if (dots.isEmpty() || !(dpi > 0)) return 1;
  const double longer = std::max(dots.width(), dots.height());
  double scale = 1;
  if (pxPerMm) {
    // Device px per mm divided by dots per mm: 8 px/mm at 203.2 dpi, which is 8 dots/mm, gives 1.
    scale = *pxPerMm / (dpi / 25.4);
  } else {
    // Fit takes the tighter side: a room of 1000×800 over 300×200 dots gives min(3.33, 4) = 3.33,
    // which the next line floors to 3.
    scale = std::min(static_cast<double>(room.width()) / dots.width(),
                     static_cast<double>(room.height()) / dots.height());
    if (scale >= 1) scale = std::min<double>(std::floor(scale), kMaxFitMagnification);
  }
  // Keeps the longest side at 30000 device pixels or less: a 10000-dot side allows at most 3.
  scale = std::min(scale, kMaxShownPx / longer);
  // A NaN or non-positive result falls back to one device pixel for the whole longer side.
  if (!(scale > 0)) scale = 1 / longer;
  const double whole = std::round(scale);
  // Snaps only to whole numbers of 1 or more, within a relative 1e-9, so floating error from
  // pxPerMm does not give 0.9999999 pixels a dot.
  return whole >= 1 && std::abs(scale - whole) < 1e-9 * whole ? whole : scale;
}

QImage monoImage(const DotScene& scene, const std::function<bool()>& superseded) {
  QImage image(scene.width(), scene.height(), QImage::Format_Mono);
  // Index 0 white and index 1 black, so a set bit in the copied rows shows as black.
  image.setColorCount(2);
  image.setColor(0, qRgb(255, 255, 255));
  image.setColor(1, qRgb(0, 0, 0));
  scene.paintBands([&](const DotBand& band) {
    // Checked once per band; the throw leaves paintBands and the half-drawn image is discarded.
    if (superseded && superseded()) throw PreviewSuperseded{};
    for (int y = band.top(); y < band.top() + band.rows(); ++y)
      std::memcpy(image.scanLine(y), band.row(y), static_cast<std::size_t>(band.bytesPerRow()));
  });
  return image;
}

QImage colourImage(const DotScene& scene, const std::function<bool()>& superseded) {
  QImage image(scene.width(), scene.height(), QImage::Format_RGB888);
  scene.paintBands([&](const DotBand& band) {
    if (superseded && superseded()) throw PreviewSuperseded{};
    for (int y = band.top(); y < band.top() + band.rows(); ++y)
      colourRow(scene, band, y, image.scanLine(y));
  });
  return image;
}

QImage shrunkImage(const QImage& mono, double scale) {
  if (mono.format() != QImage::Format_Mono) {
    // Only a colour logo makes a colour print; Qt's smoothing is close enough for its patch.
    return mono.scaled(std::max(1, static_cast<int>(std::ceil(mono.width() * scale - 1e-9))),
                       std::max(1, static_cast<int>(std::ceil(mono.height() * scale - 1e-9))),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  const int width = mono.width();
  const int height = mono.height();
  // The -1e-9 stops float noise from adding a pixel: 100 dots at 0.5 give 50, not 51.
  const int outWidth = std::max(1, static_cast<int>(std::ceil(width * scale - 1e-9)));
  const int outHeight = std::max(1, static_cast<int>(std::ceil(height * scale - 1e-9)));
  // Each dot counts towards the pixel its centre falls in.
  const auto pixelOf = [scale](int dot, int last) {
    // At scale 0.4, dot 1 maps to 0.6, which is pixel 0, and dot 2 maps to 1.0, which is pixel 1;
    // the min keeps the last dot inside the image.
    return std::min(last, static_cast<int>((dot + 0.5) * scale));
  };
  std::vector<int> column(static_cast<std::size_t>(width));
  std::vector<int> columnDots(static_cast<std::size_t>(outWidth));
  for (int x = 0; x < width; ++x) {
    column[x] = pixelOf(x, outWidth - 1);
    // columnDots counts the dots in each output column, the denominator of its average.
    ++columnDots[column[x]];
  }
  // A byte whose eight dots fall in one pixel adds its count at once.
  const int bytes = (width + 7) / 8;
  std::vector<int> byteColumn(static_cast<std::size_t>(bytes), -1);
  for (int b = 0; b < bytes; ++b) {
    const int first = b * 8;
    const int last = std::min(width, first + 8) - 1;
    // A byte whose first and last dots land in one pixel is added whole; otherwise it stays -1 and
    // is split bit by bit.
    if (column[first] == column[last]) byteColumn[b] = column[first];
  }

  QImage out(outWidth, outHeight, QImage::Format_Grayscale8);
  std::vector<int> black(static_cast<std::size_t>(outWidth));
  int y = 0;
  for (int row = 0; row < outHeight; ++row) {
    std::fill(black.begin(), black.end(), 0);
    int rows = 0;
    // y carries on from the previous output row; rows counts the input rows that fall into this
    // one.
    for (; y < height && pixelOf(y, outHeight - 1) == row; ++y, ++rows) {
      const uchar* bits = mono.constScanLine(y);
      for (int b = 0; b < bytes; ++b) {
        const unsigned byte = bits[b];
        // An all-white byte adds nothing.
        if (byte == 0) continue;
        if (byteColumn[b] >= 0) {
          // Set bits are black dots, so the byte's popcount is its black count.
          black[byteColumn[b]] += __builtin_popcount(byte);
          continue;
        }
        for (int bit = 0; bit < 8 && b * 8 + bit < width; ++bit)
          if (byte & (0x80u >> bit)) ++black[column[b * 8 + bit]];
      }
    }
    uchar* grey = out.scanLine(row);
    for (int x = 0; x < outWidth; ++x) {
      const int dots = columnDots[x] * std::max(rows, 1);
      // 255 less the rounded black share: 6 dots with 3 black give 255 - (765 + 3) / 6 = 127.
      grey[x] = static_cast<uchar>(255 - (255 * black[x] + dots / 2) / std::max(dots, 1));
    }
  }
  return out;
}

namespace {

struct Drawn {
  QImage dots;
  double dpi = 0;
  std::int64_t page = 0;
  std::int64_t pages = 0;
};

Drawn drawSheetPage(const Batch& batch, std::int64_t page,
                    const std::shared_ptr<const MonoFont>& font,
                    const std::function<bool()>& superseded) {
  // A sheet the PDF refuses becomes a RenderError, which drawPreview turns into the raster's
  // refusal.
  if (const auto refusal = BatchPdf::refusal(batch)) throw RenderError(*refusal);
  const std::int64_t pages = batch.grid().pages;
  // The page is clamped here as well, and the clamped page comes back in the raster.
  page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(pages - 1, 0));
  const DotScene scene = DotSheetPage::scene(batch, page, font);
  return {monoImage(scene, superseded), DotSheetPage::dpiOf(batch), page, pages};
}

}  // namespace

PreviewRaster drawPreview(const PreviewRequest& request,
                          const std::shared_ptr<const MonoFont>& font,
                          const std::function<bool()>& superseded) {
  PreviewRaster raster;
  raster.generation = request.generation;
  raster.page = request.page;
  Drawn drawn;
  try {
    if (request.print) {
      const std::optional<DotScene> scene = DotExports::exportScene(*request.print, font);
      if (!scene) {
        raster.refusal = QStringLiteral("Nothing to print");
        return raster;
      }
      // The colour path is used only when the scene has colour; otherwise the print is 1-bit.
      drawn = {scene->hasColour() ? colourImage(*scene, superseded)
                                  : monoImage(*scene, superseded),
               request.print->dpi, 0, 1};
    } else if (request.sheet && request.sheet->has_value()) {
      drawn = drawSheetPage(**request.sheet, request.page, font, superseded);
    } else {
      raster.refusal = QStringLiteral("Nothing to print");
      return raster;
    }
  } catch (const PreviewSuperseded&) {
    // Rethrown so the worker drops the drawing instead of showing it as a refusal.
    throw;
  } catch (const std::exception& error) {
    // Any other failure becomes the refusal message shown in red.
    raster.refusal = QString::fromUtf8(error.what());
    return raster;
  }
  raster.dots = std::move(drawn.dots);
  raster.dpi = drawn.dpi;
  raster.page = drawn.page;
  raster.pages = drawn.pages;
  raster.scale = request.framing.scaleFor(raster.dots.size(), raster.dpi);
  // A last check before the shrink, which is the costliest step left.
  if (superseded && superseded()) throw PreviewSuperseded{};
  // A shrunk copy is made only below 1; at 1 and above the view draws the dots themselves.
  if (raster.scale < 1) raster.shrunk = shrunkImage(raster.dots, raster.scale);
  return raster;
}

}  // namespace kelm
