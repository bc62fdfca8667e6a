/*
 * Builds the SVG and PDF exports straight from the workspace settings, with no painting. `svg` and
 * the single-code branch of `pdf` work only in `oneD` and `twoD`, and only with a resolved payload
 * and a size. They encode `singleConfig()` and caption it with its shown text. `pdf` sends
 * serialized workspaces to `batchPdf`, which builds the run's batch and hands it to `batchPdfOf`.
 * Each file carries the logo reader's problem along with it, so a logo that cannot be read does
 * not stop the export. `writeTo` is the shared way to put any of these results on disk.
 */
#include "exports/vector_exports.h"

#include <string>
#include <vector>

#include "exports/logo_file.h"
#include "formats/pdf/batch_pdf.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "models/caption.h"
#include "render/render_error.h"
#include "sizing/print_parameters.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"

namespace kelm {

std::optional<ExportedFile> VectorExports::svg(const AppSettings& settings,
                                               const std::optional<SizeResult>& size) {
  // `combo` and the serialized workspaces have no single-code SVG, so they get none rather than an
  // error.
  if (settings.mode != AppMode::oneD && settings.mode != AppMode::twoD) return std::nullopt;
  if (!settings.data.resolve().isOk() || !size) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  // A vector drawing has no pixels, but the print parameters still give it its size.
  if (const std::vector<std::string> problems = printParameterProblems(config); !problems.empty()) {
    // Only the first problem is raised, matching the readout's first warning.
    throw RenderError(problems.front());
  }
  // The flag asks for a logo only for a 2D symbology with a positive logo side. A 1D code or a
  // zero side passes false whatever path is set.
  LogoBytes logo =
      readLogoBytes(settings.logoImagePath, config.logoSideMm > 0 && is2D(config.symbology));
  const std::string svg = SvgExporter::exportDocument(
      config, *size, LabelCaption::hri(config.shownText()), logo.bytes);
  return ExportedFile{
      {svg.begin(), svg.end()}, "code.svg", "SVG image", "svg", std::move(logo.problem)};
}

std::optional<ExportedFile> VectorExports::pdf(const AppSettings& settings,
                                               const std::optional<SizeResult>& size,
                                               const ExportProgress& progress) {
  // This is checked before `combo` and before the payload and size, because a batch sheet does not
  // use the single-code `size`.
  if (isSerial(settings.mode)) return batchPdf(settings, progress);
  if (settings.mode == AppMode::combo) return std::nullopt;
  if (!settings.data.resolve().isOk() || !size) return std::nullopt;
  const EncodeConfig config = settings.singleConfig();
  // An unmeasurable size throws only when a print parameter is out of range. Otherwise the export
  // quietly yields nothing.
  if (!size->measurable) {
    // The readout's first warning names the parameter out of range.
    const std::vector<std::string> problems = printParameterProblems(config);
    if (!problems.empty()) throw RenderError(problems.front());
    return std::nullopt;
  }
  LogoBytes logo =
      readLogoBytes(settings.logoImagePath, is2D(config.symbology) && config.logoSideMm > 0);
  return ExportedFile{
      PdfExporter::exportDocument(config, *size, LabelCaption::hri(config.shownText()), logo.bytes),
      "code.pdf", "PDF document", "pdf", std::move(logo.problem)};
}

std::optional<ExportedFile> VectorExports::batchPdf(const AppSettings& settings,
                                                    const ExportProgress& progress) {
  const std::optional<Batch> batch = buildBatchFor(settings);
  if (!batch || batch->items.empty()) return std::nullopt;
  return batchPdfOf(settings, *batch, progress);
}

ExportedFile VectorExports::batchPdfOf(const AppSettings& settings, const Batch& batch,
                                       const ExportProgress& progress) {
  // The logo test uses the workspace's `logoSideMm` and whether the batch has a 2D code, not any
  // single item's config.
  LogoBytes logo = readLogoBytes(settings.logoImagePath, batch.twoD && settings.logoSideMm > 0);
  return ExportedFile{BatchPdf::build(batch, logo.bytes, progress), "batch.pdf", "PDF document",
                      "pdf", std::move(logo.problem)};
}

bool VectorExports::writeTo(const std::optional<ExportedFile>& file,
                            const std::filesystem::path& path) {
  // An absent file leaves `path` untouched, so the caller can tell "nothing to export" from a
  // write.
  if (!file) return false;
  writeFileAtomic(path, file->text());
  return true;
}

}  // namespace kelm
