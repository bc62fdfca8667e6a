// The export commands of the workspace as the window offers them: what the "PNG" and "Copy"
// toolbar buttons write (the dot painter's raster), and the "SVG" and "PDF" commands (drawn by
// VectorExports, except the combined label's "PDF", which is its PNG). Each call works on the
// settings it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exports/dot_exports.h"
#include "exports/exported_file.h"
#include "exports/logo_file.h"
#include "labels/batch.h"
#include "models/app_settings.h"
#include "models/size_result.h"

namespace kelm {

class ExportActions {
 public:
  static constexpr std::uint64_t kMaxLogoFileBytes = kelm::kMaxLogoFileBytes;
  static constexpr std::int64_t kMaxLogoPixels = kelm::kMaxLogoPixels;

  // The logo file decoded, or why a path gives none ("cannot read '/x/logo.png': No such file or
  // directory", "'/x/logo.png' is not a PNG or JPEG image", …); a long path is cut short.
  static LogoImage readLogo(const std::optional<std::string>& path) {
    return readLogoImage(path);
  }

  // The PNG bytes of the "PNG" and "Copy" commands: the print raster with its rulers and the
  // settings' resolution recorded, bi-level (1-bit black and white dots) unless a colour logo is
  // drawn. None when there is nothing to render. The raster's size is checked before anything
  // is drawn (RasterTooLargeError).
  static std::optional<std::vector<unsigned char>> pngExport(const AppSettings& settings) {
    return DotExports::png(settings);
  }
  using Png = DotExports::Png;
  // pngExport, telling why the logo was left out when it was.
  static std::optional<Png> pngWithReport(const AppSettings& settings) {
    return DotExports::pngWithReport(settings);
  }

  // Whether the workspace's 2D symbol carries a logo (a logo side above 0).
  static bool drawsLogo(const AppSettings& settings) { return DotExports::drawsLogo(settings); }

  // Writes pngExport to `path` as given (no extension is added), replacing any file there
  // atomically. False, with nothing written, when there is nothing to export. Throws
  // FileWriteError (the previous file is left as it was), EncoderError and RenderError.
  static bool exportPngTo(const AppSettings& settings, const std::filesystem::path& path);

  // The "SVG" command's document (UTF-8) for the single code of `oneD` and `twoD` at its printed
  // size; `size` is the single-code size the readout shows (singleSizeFor). None in every other
  // workspace and when the data source has no payload. Throws EncoderError and RenderError.
  static std::optional<ExportedFile> exportSvg(const AppSettings& settings,
                                               const std::optional<SizeResult>& size);
  static bool exportSvgTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                          const std::filesystem::path& path);

  // What the "PDF" command writes: in `oneD` and `twoD` the single code at its exact size with
  // rulers ("code.pdf"; none without a payload or a size); in `combo` the combined label as a PNG
  // with rulers ("label.png"); in the serialized workspaces the batch sheet (exportBatchPdf, which
  // alone reports progress). Throws EncoderError, RenderError and PdfError.
  static std::optional<ExportedFile> exportPdf(const AppSettings& settings,
                                               const std::optional<SizeResult>& size,
                                               const ExportProgress& progress = {});
  static bool exportPdfTo(const AppSettings& settings, const std::optional<SizeResult>& size,
                          const std::filesystem::path& path, const ExportProgress& progress = {});

  // The batch sheet of a serialized workspace ("batch.pdf"): every item of the batch in cells on
  // A4 or US Letter pages with rulers. None when there is no batch or it has no items.
  static std::optional<ExportedFile> exportBatchPdf(const AppSettings& settings,
                                                    const ExportProgress& progress = {});
  static bool exportBatchPdfTo(const AppSettings& settings, const std::filesystem::path& path,
                               const ExportProgress& progress = {});
  // The batch sheet of `batch`, one part of the workspace's run, with the workspace's logo.
  static ExportedFile exportBatchPdfOf(const AppSettings& settings, const Batch& batch,
                                       const ExportProgress& progress = {});
};

}  // namespace kelm
