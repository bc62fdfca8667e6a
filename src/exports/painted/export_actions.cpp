#include "exports/painted/export_actions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>
#include <algorithm>
#include <string_view>

#include "exports/dot_exports.h"
#include "exports/run_items.h"
#include "exports/painted/dot_image.h"
#include "exports/vector_exports.h"
#include "models/caption.h"
#include "models/message_text.h"
#include "models/utf.h"
#include "render/raster/label_renderer.h"
#include "formats/png/png_reader.h"
#include "formats/png/png_writer.h"
#include "render/raster/raster_renderer.h"
#include "render/render_error.h"
#include "render/raster/ruler.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"

namespace kelm {

namespace {

// Qt refuses to allocate images above its own limit (128 MiB by default), below what the logo
// pixel limit promises: 64 million ARGB pixels.
void allowLogoAllocations() {
  constexpr int kNeededMiB = static_cast<int>((ExportActions::kMaxLogoPixels * 4 >> 20) + 1);
  if (QImageReader::allocationLimit() < kNeededMiB) QImageReader::setAllocationLimit(kNeededMiB);
}

// JPEG and anything else Qt reads, from memory, with the declared size checked first.
ExportActions::LogoFile decodeWithQt(std::string& bytes, const std::string& path) {
  const auto failure = [&](const std::string& why) {
    return ExportActions::LogoFile{std::nullopt, quotedLogoPath(path) + " " + why};
  };
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return failure("cannot be read");
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // Photos taken upright but stored sideways show as the user sees them elsewhere.
  reader.setAutoTransform(true);
  // The declared size is read from the header; a decoder that cannot tell it is still bounded by
  // Qt's own allocation limit.
  const QSize declared = reader.size();
  if (declared.isValid() && static_cast<std::int64_t>(declared.width()) * declared.height() >
                                ExportActions::kMaxLogoPixels) {
    return failure("declares " + std::to_string(declared.width()) + " × " +
                   std::to_string(declared.height()) + " pixels, more than " +
                   std::to_string(ExportActions::kMaxLogoPixels / 1'000'000) + " million");
  }
  allowLogoAllocations();
  QImage image = reader.read();  // the first frame
  if (image.isNull()) return failure("is not a PNG or JPEG image, or is damaged");
  return ExportActions::LogoFile{std::move(image), std::nullopt};
}

}  // namespace

std::optional<QImage> ExportActions::renderImage(const AppSettings& settings) {
  const std::optional<RasterScene> scene =
      sceneWith(settings, loadLogo(settings.logoImagePath), CanvasOptions{});
  if (!scene) return std::nullopt;
  return scene->image();
}

std::optional<RasterScene> ExportActions::sceneWith(const AppSettings& settings,
                                                    const std::optional<QImage>& logo,
                                                    const CanvasOptions& options) {
  const std::optional<PrintedItem> item = workspaceItem(settings);
  if (!item) return std::nullopt;
  if (const auto* label = std::get_if<CombinedLabel>(&*item))
    return LabelRenderer::scene(*label, logo, options);
  const auto& code = std::get<PrintedCode>(*item);
  return RasterRenderer::scene(code.config, code.caption, logo, options);
}

std::optional<RasterScene> ExportActions::labelScene(const AppSettings& settings,
                                                     const std::optional<QImage>& logo) {
  std::optional<RasterScene> scene = sceneWith(settings, logo, CanvasOptions{});
  if (scene) scene->makeBilevel();
  return scene;
}

bool ExportActions::drawsLogo(const AppSettings& settings) {
  const bool twoD = settings.mode == AppMode::combo || is2D(settings.activeSymbology());
  return twoD && settings.logoSideMm > 0;
}

std::optional<QImage> ExportActions::loadLogo(const std::optional<std::string>& path) {
  return readLogo(path).image;
}

ExportActions::LogoFile ExportActions::readLogo(const std::optional<std::string>& path) {
  if (!path) return {};
  std::string bytes;
  try {
    bytes = readFileLimited(std::filesystem::path(*path), kMaxLogoFileBytes);
  } catch (const FileError& e) {
    return LogoFile{std::nullopt, "cannot read " + quotedLogoPath(*path) + ": " + e.reason()};
  }
  if (!isPng(bytes)) return decodeWithQt(bytes, *path);
  DecodedImage png = decodePng(bytes, kMaxLogoPixels);
  if (!png.image) return LogoFile{std::nullopt, quotedLogoPath(*path) + ": " + png.problem};
  return LogoFile{std::move(png.image), std::nullopt};
}

std::optional<std::vector<unsigned char>> ExportActions::pngExport(const AppSettings& settings) {
  std::optional<Png> png = pngWithReport(settings);
  if (!png) return std::nullopt;
  return std::move(png->bytes);
}

std::optional<RasterScene> ExportActions::exportScene(const AppSettings& settings) {
  return exportSceneWith(settings, loadLogo(settings.logoImagePath));
}

std::optional<QImage> ExportActions::exportImage(const AppSettings& settings) {
  if (auto image = drawnWithoutQt(settings, [&]() -> std::optional<QImage> {
        const std::optional<DotScene> scene = DotExports::exportScene(settings, MonoFont::open());
        if (!scene) return std::nullopt;
        return dotImage(*scene);
      })) {
    return *image;
  }
  const std::optional<RasterScene> scene = exportScene(settings);
  if (!scene) return std::nullopt;
  return scene->image();
}

std::optional<QImage> ExportActions::labelImage(const AppSettings& settings) {
  if (auto image = drawnWithoutQt(settings, [&]() -> std::optional<QImage> {
        const std::optional<DotScene> scene = DotExports::labelScene(settings, MonoFont::open());
        if (!scene) return std::nullopt;
        return dotImage(*scene);
      })) {
    return *image;
  }
  const std::optional<RasterScene> scene = labelScene(settings, loadLogo(settings.logoImagePath));
  if (!scene) return std::nullopt;
  return scene->image();
}

// The image is laid out with room for the rulers, which are added as steps of the same scene: one
// canvas from the symbol to the vernier, its whole size checked before anything is drawn.
std::optional<RasterScene> ExportActions::exportSceneWith(const AppSettings& settings,
                                                          const std::optional<QImage>& logo) {
  const double dpi = settings.dpi;
  const std::optional<int> band = Ruler::drawableBandDots(dpi);
  std::optional<RasterScene> scene = sceneWith(settings, logo, {.marginDots = band.value_or(0)});
  if (!scene) return std::nullopt;
  // A resolution that allows no rulers is refused by the renderer first, or else here by the
  // rulers, with their own message.
  if (!band) Ruler::bandDots(dpi);
  Ruler::addTo(*scene, scene->width() - *band, scene->height() - *band, dpi);
  // A print file holds what the printer prints: black and white dots, unless a colour logo shows.
  scene->makeBilevel();
  return scene;
}

std::optional<ExportActions::Png> ExportActions::pngWithReport(const AppSettings& settings) {
  // Without a logo the print raster is drawn without Qt, as the command line draws it.
  if (auto bytes = drawnWithoutQt(settings, [&] { return DotExports::png(settings); })) {
    if (!*bytes) return std::nullopt;
    return Png{.bytes = std::move(**bytes)};
  }
  LogoFile logo = readLogo(settings.logoImagePath);
  const std::optional<RasterScene> scene = exportSceneWith(settings, logo.image);
  if (!scene) return std::nullopt;
  // Painted a band of rows at a time straight into the encoder: even the largest export holds one
  // band in memory.
  Png png{.bytes = encodePng(*scene, settings.dpi)};
  if (drawsLogo(settings)) png.logoProblem = std::move(logo.problem);
  return png;
}

bool ExportActions::exportPngTo(const AppSettings& settings, const std::filesystem::path& path) {
  const auto png = pngExport(settings);
  if (!png) return false;
  writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
  return true;
}

std::optional<ExportedFile> ExportActions::exportSvg(const AppSettings& settings,
                                                     const std::optional<SizeResult>& size) {
  return VectorExports::svg(settings, size);
}

bool ExportActions::exportSvgTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path) {
  return VectorExports::writeTo(exportSvg(settings, size), path);
}

std::optional<ExportedFile> ExportActions::exportPdf(const AppSettings& settings,
                                                     const std::optional<SizeResult>& size,
                                                     const ExportProgress& progress) {
  if (settings.mode != AppMode::combo) return VectorExports::pdf(settings, size, progress);
  auto png = pngWithReport(settings);
  if (!png) return std::nullopt;
  return ExportedFile{std::move(png->bytes), "label.png", "PNG image", "png",
                      std::move(png->logoProblem)};
}

bool ExportActions::exportPdfTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                                const std::filesystem::path& path, const ExportProgress& progress) {
  return VectorExports::writeTo(exportPdf(settings, size, progress), path);
}

std::optional<ExportedFile> ExportActions::exportBatchPdf(const AppSettings& settings,
                                                          const ExportProgress& progress) {
  return VectorExports::batchPdf(settings, progress);
}

ExportedFile ExportActions::exportBatchPdfOf(const AppSettings& settings, const Batch& batch,
                                             const ExportProgress& progress) {
  return VectorExports::batchPdfOf(settings, batch, progress);
}

bool ExportActions::exportBatchPdfTo(const AppSettings& settings, const std::filesystem::path& path,
                                     const ExportProgress& progress) {
  return VectorExports::writeTo(exportBatchPdf(settings, progress), path);
}

}  // namespace kelm
