/*
 * Routes the export commands to their encoders and, for the variants ending in To, writes the
 * result to a path. PNG bytes go through writeFileAtomic. SVG and PDF results go to
 * VectorExports::writeTo as optionals. In combo mode the PDF command yields a PNG file instead.
 */
#include "exports/export_actions.h"

#include <string_view>

#include "exports/vector_exports.h"
#include "state/atomic_file.h"

namespace kelm {

bool ExportActions::exportPngTo(const AppSettings& settings, const std::filesystem::path& path) {
  const auto png = pngExport(settings);
  if (!png) return false;
  // The PNG byte vector is viewed as chars for the write, and nothing is written when there is no
  // PNG.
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
  // Only combo mode leaves the vector PDF path. Its file is the PNG export, named label.png, and
  // it carries the logo problem so the caller can report a logo that was left out.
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
  // Takes a batch the caller has already built and returns an ExportedFile rather than an
  // optional, unlike exportBatchPdf.
  return VectorExports::batchPdfOf(settings, batch, progress);
}

bool ExportActions::exportBatchPdfTo(const AppSettings& settings, const std::filesystem::path& path,
                                     const ExportProgress& progress) {
  return VectorExports::writeTo(exportBatchPdf(settings, progress), path);
}

}  // namespace kelm
