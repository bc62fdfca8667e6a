#include "ui/export_actions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>
#include <string_view>

#include "models/caption.h"
#include "render/batch_pdf.h"
#include "render/label_renderer.h"
#include "render/pdf_exporter.h"
#include "render/raster_renderer.h"
#include "render/ruler.h"
#include "render/svg_exporter.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"

namespace kelm {

std::optional<QImage> ExportActions::renderImage(const AppSettings& settings) {
  return renderImage(settings, CanvasOptions{});
}

std::optional<QImage> ExportActions::renderImage(const AppSettings& settings,
                                                 const CanvasOptions& options) {
  const std::optional<QImage> logo = loadLogo(settings.logoImagePath);
  if (settings.mode == AppMode::combo) {
    const std::optional<CombinedLabel> label = combined(settings);
    if (!label) return std::nullopt;
    return LabelRenderer::render(*label, logo, options);
  }
  if (!settings.data.resolve().isOk()) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  return RasterRenderer::render(config, LabelCaption::hri(config.data), logo, options);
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
  // The image is rendered with room for the rulers, which are painted straight into it: one canvas
  // from the symbol to the vernier. A resolution that allows no rulers is refused by the renderer
  // first, or else by the rulers, each with its own message.
  const double dpi = settings.dpi;
  const std::optional<int> band = Ruler::drawableBandDots(dpi);
  std::optional<QImage> image = renderImage(settings, {.marginDots = band.value_or(0)});
  if (!image) return std::nullopt;
  if (!band) return RasterRenderer::toPng(Ruler::addRulers(*image, dpi), dpi);
  Ruler::paintRulers(*image, image->width() - *band, image->height() - *band, dpi);
  return RasterRenderer::toPng(*image, dpi);
}

bool ExportActions::exportPngTo(const AppSettings& settings, const std::filesystem::path& path) {
  const auto png = pngExport(settings);
  if (!png) return false;
  writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
  return true;
}

std::optional<ExportedFile> ExportActions::exportSvg(const AppSettings& settings,
                                                     const std::optional<SizeResult>& size) {
  if (settings.mode != AppMode::oneD && settings.mode != AppMode::twoD) return std::nullopt;
  if (!settings.data.resolve().isOk()) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  const bool logo = config.logoSideMm > 0;
  double logoFraction = 0;
  if (logo && size && size->physical.widthMm > 0) {
    logoFraction = config.logoSideMm / size->physical.widthMm;
  }
  const std::string svg = SvgExporter::exportDocument(
      config, LabelCaption::hri(config.data),
      logo ? logoBytes(settings.logoImagePath) : std::nullopt, logoFraction);
  return ExportedFile{{svg.begin(), svg.end()}, "code.svg", "SVG image", "svg"};
}

bool ExportActions::exportSvgTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path) {
  return writeTo(exportSvg(settings, size), path);
}

std::optional<ExportedFile> ExportActions::exportPdf(const AppSettings& settings,
                                                     const std::optional<SizeResult>& size,
                                                     const ExportProgress& progress) {
  if (isSerial(settings.mode)) return exportBatchPdf(settings, progress);
  if (settings.mode == AppMode::combo) {
    auto png = pngExport(settings);
    if (!png) return std::nullopt;
    return ExportedFile{std::move(*png), "label.png", "PNG image", "png"};
  }
  if (!settings.data.resolve().isOk() || !size || !size->measurable) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  std::optional<std::string> logo = logoBytes(settings.logoImagePath);
  if (logo && logo->empty()) logo.reset();
  return ExportedFile{
      PdfExporter::exportDocument(config, *size, LabelCaption::hri(config.data), logo), "code.pdf",
      "PDF document", "pdf"};
}

bool ExportActions::exportPdfTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path, const ExportProgress& progress) {
  return writeTo(exportPdf(settings, size, progress), path);
}

std::optional<ExportedFile> ExportActions::exportBatchPdf(const AppSettings& settings,
                                                          const ExportProgress& progress) {
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch || batch->items.empty()) return std::nullopt;
  const std::optional<std::string> logo =
      settings.logoSideMm > 0 ? logoBytes(settings.logoImagePath) : std::nullopt;
  return ExportedFile{BatchPdf::build(*batch, logo, progress), "batch.pdf", "PDF document", "pdf"};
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
