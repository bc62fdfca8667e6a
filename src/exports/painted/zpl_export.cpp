// Before any Qt header: Qt defines `slots` as a keyword, which the template uses as a name.
#include "formats/pdf/ordered_parallel.h"
// clang-format off
#include "exports/painted/zpl_export.h"
// clang-format on

#include <algorithm>
#include <thread>
#include <vector>

#include "formats/zpl/zpl_code.h"
#include "formats/zpl/zpl_label.h"
#include "formats/zpl/zpl_native.h"
#include "labels/batch.h"
#include "models/caption.h"
#include "render/raster/label_renderer.h"
#include "render/raster/raster_renderer.h"
#include "state/derived_values.h"

namespace kelm {
namespace {

// Each item of a run as the image its label shows.
class RunImages {
 public:
  RunImages(const AppSettings& settings, const Batch& batch, const std::optional<QImage>& logo)
      : batch_(batch), logo_(logo) {
    if (settings.mode == AppMode::comboSerial) {
      base_ = combinedLabelFor(settings.copyWith({.mode = AppMode::combo}));
      valid_ = base_ && batch.oneD && batch.twoD;
    } else {
      valid_ = batch.oneD || batch.twoD;
    }
  }
  bool valid() const { return valid_; }

  QImage image(std::size_t i) const {
    const BatchItem& item = batch_.items[i];
    if (base_) {
      CombinedLabel label = *base_;
      label.oneD = *batch_.oneD;
      label.twoD = *batch_.twoD;
      label.oneD.data = item.oneDData.value_or("");
      label.twoD.data = item.twoDData.value_or("");
      return LabelRenderer::scene(label, logo_).image();
    }
    const bool twoD = batch_.twoD.has_value();
    EncodeConfig config = twoD ? *batch_.twoD : *batch_.oneD;
    config.data = (twoD ? item.twoDData : item.oneDData).value_or("");
    return RasterRenderer::scene(config, LabelCaption::hri(config.shownText(), item.number), logo_)
        .image();
  }

 private:
  const Batch& batch_;
  const std::optional<QImage>& logo_;
  std::optional<CombinedLabel> base_;
  bool valid_ = false;
};

// A serialized run's labels, rendered on every core and written in the log's order.
std::string graphicRun(const AppSettings& settings, const Batch& batch,
                       const std::optional<QImage>& logo, const ExportProgress& progress) {
  const RunImages images(settings, batch, logo);
  if (!images.valid()) return {};
  const auto make = [&](std::size_t i) { return ZplExport::graphicLabel(images.image(i)); };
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
  if (!isSerial(settings.mode)) {
    if (const std::optional<QImage> image = ExportActions::renderImage(settings)) label(*image);
    return;
  }
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch) return;
  const std::optional<QImage> logo = ExportActions::loadLogo(settings.logoImagePath);
  const RunImages images(settings, *batch, logo);
  if (!images.valid()) return;
  for (std::size_t i = 0; i < batch->items.size(); ++i) label(images.image(i));
}

zpl::MonoBitmap ZplExport::threshold(const QImage& image) {
  const QImage grey = image.format() == QImage::Format_Grayscale8
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32);
  zpl::MonoBitmap bitmap = zpl::MonoBitmap::blank(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* out = bitmap.row(y);
    if (grey.format() == QImage::Format_Grayscale8) {
      const uchar* line = grey.constScanLine(y);
      for (int x = 0; x < image.width(); ++x)
        if (line[x] < 128) out[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      continue;
    }
    const auto* line = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      // Opaque, so the grey level alone decides; a grey pixel has r = g = b.
      const int level = qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)
                            ? qRed(pixel)
                            : qGray(pixel);
      if (level < 128) out[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
  }
  return bitmap;
}

std::string ZplExport::graphicLabel(const QImage& image) {
  return zpl::labelStart(image.width(), image.height()) + "^FO0,0" +
         zpl::graphicField(threshold(image)) + "\n" + zpl::labelEnd();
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
  const std::optional<QImage> image = ExportActions::renderImage(settings);
  if (!image) return std::nullopt;
  return file(graphicLabel(*image), std::move(problem));
}

}  // namespace kelm
