#include "ui/export_actions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>
#include <string_view>

#include "models/caption.h"
#include "render/label_renderer.h"
#include "render/raster_renderer.h"
#include "render/ruler.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"

namespace kelm {

std::optional<QImage> ExportActions::renderImage(const AppSettings& settings) {
  const std::optional<QImage> logo = loadLogo(settings.logoImagePath);
  if (settings.mode == AppMode::combo) {
    const std::optional<CombinedLabel> label = combined(settings);
    if (!label) return std::nullopt;
    return LabelRenderer::render(*label, logo);
  }
  if (!settings.data.resolve().isOk()) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  return RasterRenderer::render(config, LabelCaption::hri(config.data), logo);
}

std::optional<QImage> ExportActions::loadLogo(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  std::string bytes;
  try {
    bytes = readFileLimited(std::filesystem::path(*path), kMaxLogoFileBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Photos taken upright but stored sideways show as the user sees them elsewhere.
  reader.setAutoTransform(true);
  // The declared size is read from the header; a decoder that cannot tell it is still bounded by
  // Qt's own allocation limit.
  const QSize declared = reader.size();
  if (declared.isValid() &&
      static_cast<std::int64_t>(declared.width()) * declared.height() > kMaxLogoPixels) {
    return std::nullopt;
  }
  QImage image = reader.read();  // the first frame
  if (image.isNull()) return std::nullopt;
  return image;
}

std::optional<std::vector<unsigned char>> ExportActions::pngExport(const AppSettings& settings) {
  const std::optional<QImage> image = renderImage(settings);
  if (!image) return std::nullopt;
  return RasterRenderer::toPng(Ruler::addRulers(*image, settings.dpi), settings.dpi);
}

bool ExportActions::exportPngTo(const AppSettings& settings, const std::filesystem::path& path) {
  const auto png = pngExport(settings);
  if (!png) return false;
  writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
  return true;
}

std::optional<ExportedFile> ExportActions::exportSvg(const AppSettings&,
                                                     const std::optional<SizeResult>&) {
  return std::nullopt;
}

bool ExportActions::exportSvgTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path) {
  return writeTo(exportSvg(settings, size), path);
}

std::optional<ExportedFile> ExportActions::exportPdf(const AppSettings&,
                                                     const std::optional<SizeResult>&,
                                                     const ExportProgress&) {
  return std::nullopt;
}

bool ExportActions::exportPdfTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path, const ExportProgress& progress) {
  return writeTo(exportPdf(settings, size, progress), path);
}

std::optional<ExportedFile> ExportActions::exportBatchPdf(const AppSettings&,
                                                          const ExportProgress&) {
  return std::nullopt;
}

bool ExportActions::exportBatchPdfTo(const AppSettings& settings, const std::filesystem::path& path,
                                     const ExportProgress& progress) {
  return writeTo(exportBatchPdf(settings, progress), path);
}

bool ExportActions::writeTo(const std::optional<ExportedFile>& file,
                            const std::filesystem::path& path) {
  if (!file) return false;
  writeFileAtomic(path, file->text());
  return true;
}

std::optional<std::string> ExportActions::logoBytes(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  try {
    return readFileLimited(std::filesystem::path(*path), kMaxLogoFileBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<CombinedLabel> ExportActions::combined(const AppSettings& settings) {
  // The same label the preview and the size readout show; it is built from the GTIN and serial
  // fields whatever the data source's kind.
  return combinedLabelFor(settings);
}

}  // namespace kelm
