/*
 * Renders the workspace label, turns it into PNG bytes with rulers, and writes those bytes to
 * disk. renderImage and pngWithReport both load the logo through readLogo and draw through
 * renderWith; plannedImageSize repeats renderWith's split between modes so sizes can be checked
 * without drawing. Logo reading sends PNG bytes to decodePng and all other bytes to Qt, and turns
 * each failure into a reason string instead of an exception.
 */
#include "ui/export_actions.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>
#include <algorithm>
#include <string_view>

#include "models/caption.h"
#include "models/utf.h"
#include "render/label_renderer.h"
#include "render/png_reader.h"
#include "render/raster_renderer.h"
#include "render/ruler.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"

namespace kelm {

namespace {

// Qt refuses to allocate images above its own limit (128 MiB by default), below what the logo
// pixel limit promises: 64 million ARGB pixels.
void allowLogoAllocations() {
  // Bytes for the largest allowed logo at four bytes a pixel, in MiB, plus one for the truncated
  // remainder: 64,000,000 × 4 = 256,000,000 bytes, shifted right by 20 gives 244, so the limit is
  // 245.
  constexpr int kNeededMiB = static_cast<int>((ExportActions::kMaxLogoPixels * 4 >> 20) + 1);
  // The limit is only ever raised here, so a larger limit already in place stays.
  if (QImageReader::allocationLimit() < kNeededMiB) QImageReader::setAllocationLimit(kNeededMiB);
}

std::string quotedPath(const std::string& path) {
  return "'" + utf::sanitize(path) + "'";
}

// JPEG and anything else Qt reads, from memory, with the declared size checked first.
ExportActions::LogoFile decodeWithQt(std::string& bytes, const std::string& path) {
  // Every failure message starts with the quoted path, as in "'/x/a.jpg' cannot be read".
  const auto failure = [&](const std::string& why) {
    return ExportActions::LogoFile{std::nullopt, quotedPath(path) + " " + why};
  };
  // fromRawData wraps the bytes without copying, so `bytes` must stay alive until reader.read()
  // below has finished.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return failure("cannot be read");
  QImageReader reader(&buffer);
  // The buffer has no file name, so the decoder is chosen from the bytes themselves.
  reader.setDecideFormatFromContent(true);
  // Photos taken upright but stored sideways show as the user sees them elsewhere.
  reader.setAutoTransform(true);
  // The declared size is read from the header; a decoder that cannot tell it is still bounded by
  // Qt's own allocation limit.
  const QSize declared = reader.size();
  // The product is taken in 64 bits because 50,000 × 50,000 would overflow an int. An invalid
  // size, which means the decoder could not tell, skips this check.
  if (declared.isValid() && static_cast<std::int64_t>(declared.width()) * declared.height() >
                                ExportActions::kMaxLogoPixels) {
    return failure("declares " + std::to_string(declared.width()) + " × " +
                   std::to_string(declared.height()) + " pixels, more than " +
                   std::to_string(ExportActions::kMaxLogoPixels / 1'000'000) + " million");
  }
  // The limit is raised only after the size check has passed, so an image that passed can still be
  // allocated.
  allowLogoAllocations();
  QImage image = reader.read();  // the first frame
  if (image.isNull()) return failure("is not a PNG or JPEG image, or is damaged");
  return ExportActions::LogoFile{std::move(image), std::nullopt};
}

}  // namespace

std::optional<QImage> ExportActions::renderImage(const AppSettings& settings) {
  return renderWith(settings, loadLogo(settings.logoImagePath));
}

std::optional<QImage> ExportActions::renderWith(const AppSettings& settings,
                                                const std::optional<QImage>& logo) {
  // In combo mode, a GTIN or serial that does not form a combined label gives none.
  if (settings.mode == AppMode::combo) {
    const std::optional<CombinedLabel> label = combined(settings);
    if (!label) return std::nullopt;
    return LabelRenderer::render(*label, logo);
  }
  // Every other mode draws one code, and only when its data resolves; the caption is the
  // human-readable text of that same data.
  if (!settings.data.resolve().isOk()) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  return RasterRenderer::render(config, LabelCaption::hri(config.data), logo);
}

std::optional<RasterSize> ExportActions::plannedImageSize(const AppSettings& settings) {
  if (settings.mode == AppMode::combo) {
    const std::optional<CombinedLabel> label = combined(settings);
    if (!label) return std::nullopt;
    return LabelRenderer::plannedSize(*label);
  }
  // This uses the same mode split and checks as renderWith, so the planned size matches what would
  // be drawn.
  if (!settings.data.resolve().isOk()) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  return RasterRenderer::plannedSize(config, LabelCaption::hri(config.data));
}

bool ExportActions::drawsLogo(const AppSettings& settings) {
  // Combo always counts as 2D; other modes count only when the active symbology is 2D, so a linear
  // code never draws a logo, whatever the side length.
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
    // A FileError from the capped read becomes the problem text instead of propagating.
    bytes = readFileLimited(std::filesystem::path(*path), kMaxLogoFileBytes);
  } catch (const FileError& e) {
    return LogoFile{std::nullopt, utf::sanitize(e.what())};
  }
  // PNG bytes go to decodePng with the same pixel cap; any other bytes go to Qt's readers.
  if (!isPng(bytes)) return decodeWithQt(bytes, *path);
  DecodedImage png = decodePng(bytes, kMaxLogoPixels);
  if (!png.image) return LogoFile{std::nullopt, quotedPath(*path) + ": " + png.problem};
  return LogoFile{std::move(png.image), std::nullopt};
}

std::optional<std::vector<unsigned char>> ExportActions::pngExport(const AppSettings& settings) {
  std::optional<Png> png = pngWithReport(settings);
  if (!png) return std::nullopt;
  return std::move(png->bytes);
}

std::optional<ExportActions::Png> ExportActions::pngWithReport(const AppSettings& settings) {
  // The whole raster, rulers included, is checked before any of it is drawn.
  const std::optional<RasterSize> planned = plannedImageSize(settings);
  if (!planned) return std::nullopt;
  // The size is checked twice, first for the label alone and then with one ruler band added to
  // both width and height, all before the logo is read or anything is drawn.
  requireRasterSize(planned->width, planned->height);
  const int band = Ruler::bandDots(settings.dpi);
  requireRasterSize(planned->width + band, planned->height + band);

  // The logo is read only once, so its problem text stays available for the report.
  LogoFile logo = readLogo(settings.logoImagePath);
  const std::optional<QImage> image = renderWith(settings, logo.image);
  if (!image) return std::nullopt;
  Png png{RasterRenderer::toPng(Ruler::addRulers(*image, settings.dpi), settings.dpi),
          std::nullopt};
  // A logo problem is reported only when a logo would be drawn, so a bad path with a zero side or
  // a linear code stays silent.
  if (drawsLogo(settings)) png.logoProblem = std::move(logo.problem);
  return png;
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
  // When there is nothing to export, nothing is written and the result is false.
  if (!file) return false;
  writeFileAtomic(path, file->text());
  return true;
}

// Returns the raw file bytes under the same cap, undecoded; a FileError gives none and no reason.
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
