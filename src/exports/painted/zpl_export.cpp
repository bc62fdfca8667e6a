// Before any Qt header: Qt defines `slots` as a keyword, which the template uses as a name.
#include "formats/pdf/ordered_parallel.h"
// clang-format off
#include "exports/painted/zpl_export.h"
// clang-format on

#include <algorithm>
#include <thread>
#include <vector>

#include "exports/dot_exports.h"
#include "exports/run_items.h"
#include "exports/painted/dot_image.h"
#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_label.h"
#include "formats/zpl/zpl_native.h"
#include "labels/batch.h"
#include "models/caption.h"
#include "render/raster/label_renderer.h"
#include "render/raster/raster_canvas.h"
#include "render/raster/raster_renderer.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

// A label as the PNG export paints it: bi-level unless a colour logo shows.
RasterScene printed(RasterScene scene) {
  scene.makeBilevel();
  return scene;
}

// Each item of a run as the image its label shows.
class RunImages {
 public:
  RunImages(const AppSettings& settings, const Batch& batch, const std::optional<QImage>& logo)
      : items_(settings, batch), logo_(logo) {}
  bool valid() const { return items_.valid(); }

  RasterScene scene(std::size_t i) const {
    if (items_.combined()) return printed(LabelRenderer::scene(items_.label(i), logo_));
    const PrintedCode code = items_.code(i);
    return printed(RasterRenderer::scene(code.config, code.caption, logo_));
  }

 private:
  RunItems items_;
  const std::optional<QImage>& logo_;
};

// A serialized run's labels, rendered on every core and written in the log's order.
std::string graphicRun(const AppSettings& settings, const Batch& batch,
                       const std::optional<QImage>& logo, const ExportProgress& progress) {
  const RunImages images(settings, batch, logo);
  if (!images.valid()) return {};
  const auto make = [&](std::size_t i) {
    return zpl::graphicLabel(ZplExport::threshold(images.scene(i)));
  };
  std::string zpl;
  const std::size_t total = batch.items.size();
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  orderedParallel(total, workers, 4 * workers, make, [&](std::size_t i, std::string label) {
    zpl += label;
    if (progress) progress(i + 1, total);
  });
  return zpl;
}

}  // namespace

void ZplExport::forEachLabel(const AppSettings& settings,
                             const std::function<void(const QImage&)>& label) {
  // Without a logo the labels are the dots the PNG and the ZPL print, drawn without Qt.
  if (!DotExports::drawsLogo(settings)) {
    std::size_t given = 0;
    try {
      DotExports::forEachLabel(settings, [&](const DotScene& scene) {
        label(dotImage(scene));
        ++given;
      });
      return;
    } catch (const GlyphMissingError&) {
      // A character the print face lacks shows on the first label a run prints (its prefix, or
      // the code's own text): Qt's fonts draw them all below.
      if (given > 0) throw;
    }
  }
  if (!isSerial(settings.mode)) {
    const std::optional<RasterScene> scene =
        ExportActions::labelScene(settings, ExportActions::loadLogo(settings.logoImagePath));
    if (scene) label(scene->image());
    return;
  }
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch) return;
  const std::optional<QImage> logo = ExportActions::loadLogo(settings.logoImagePath);
  const RunImages images(settings, *batch, logo);
  if (!images.valid()) return;
  for (std::size_t i = 0; i < batch->items.size(); ++i) label(images.scene(i).image());
}

namespace {

// A dot darker than 50% grey: a grey dot by its level, a colour dot (a colour logo) by its
// luminance, as the PNG's bi-level bands weigh it. White, by far the most common, is settled
// first.
inline bool dark(QRgb pixel) {
  if (pixel == 0xFFFFFFFFu) return false;
  const int r = qRed(pixel);
  if (r == qGreen(pixel) && r == qBlue(pixel)) return r < 128;
  return qGray(pixel) < 128;
}

void thresholdRows(const QImage& image, int firstRow, zpl::MonoBitmap& bitmap) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* out = bitmap.row(firstRow + y);
    int x = 0;
    // Eight dots make one byte of the field; eight white ones, the usual case, leave it 0, and
    // eight black ones (inside bars and modules) fill it.
    for (; x + 8 <= width; x += 8) {
      QRgb all = 0xFFFFFFFFu;
      QRgb any = 0;
      for (int i = 0; i < 8; ++i) {
        all &= line[x + i];
        any |= line[x + i];
      }
      if (all == 0xFFFFFFFFu) continue;
      if (any == 0xFF000000u) {
        out[x >> 3] = 0xFF;
        continue;
      }
      std::uint8_t byte = 0;
      for (int i = 0; i < 8; ++i)
        if (dark(line[x + i])) byte |= static_cast<std::uint8_t>(0x80 >> i);
      out[x >> 3] = byte;
    }
    for (; x < width; ++x)
      if (dark(line[x])) out[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
  }
}

}  // namespace

zpl::MonoBitmap ZplExport::threshold(const RasterScene& scene) {
  zpl::MonoBitmap bitmap = zpl::MonoBitmap::blank(scene.width(), scene.height());
  const int rows = scene.bandRows();
  // One band reused, filled white and painted as image() paints its bands (the raster engine's
  // premultiplied format equals ARGB32 on opaque dots).
  QImage buffer = RasterCanvas::blank(scene.width(), std::min(rows, scene.height()));
  for (int top = 0; top < scene.height(); top += rows) {
    QImage band(buffer.bits(), buffer.width(), std::min(rows, scene.height() - top),
                buffer.bytesPerLine(), buffer.format());
    band.fill(Qt::white);
    scene.paintBand(band, top);
    thresholdRows(band, top, bitmap);
  }
  return bitmap;
}

zpl::MonoBitmap ZplExport::threshold(const QImage& image) {
  zpl::MonoBitmap bitmap = zpl::MonoBitmap::blank(image.width(), image.height());
  thresholdRows(image.convertToFormat(QImage::Format_ARGB32), 0, bitmap);
  return bitmap;
}



std::optional<ExportedFile> ZplExport::exportZpl(const AppSettings& settings,
                                                 const ExportProgress& progress) {
  zpl::dotsPerMm(settings.dpi);
  const auto file = [](std::string text, std::optional<std::string> problem) {
    return ExportedFile{{text.begin(), text.end()}, "label.zpl", "ZPL label", "zpl",
                        std::move(problem)};
  };
  if (settings.zplMode == ZplMode::native) {
    std::optional<std::string> text = zpl::nativeZpl(settings);
    if (!text) return std::nullopt;
    return file(std::move(*text), std::nullopt);
  }
  // Without a logo the labels are drawn without Qt, as the command line draws them.
  if (auto text =
          drawnWithoutQt(settings, [&] { return DotExports::graphicZpl(settings, progress); })) {
    if (!*text) return std::nullopt;
    return file(std::move(**text), std::nullopt);
  }
  ExportActions::LogoFile logo = ExportActions::readLogo(settings.logoImagePath);
  std::optional<std::string> problem;
  if (ExportActions::drawsLogo(settings) ||
      (settings.mode == AppMode::comboSerial && settings.logoSideMm > 0))
    problem = logo.problem;
  if (isSerial(settings.mode)) {
    const std::optional<Batch> batch = buildBatchFor(settings);
    if (!batch || batch->items.empty()) return std::nullopt;
    std::string text = graphicRun(settings, *batch, logo.image, progress);
    if (text.empty()) return std::nullopt;
    return file(std::move(text), std::move(problem));
  }
  const std::optional<RasterScene> scene = ExportActions::labelScene(settings, logo.image);
  if (!scene) return std::nullopt;
  return file(zpl::graphicLabel(threshold(*scene)), std::move(problem));
}

}  // namespace kelm
