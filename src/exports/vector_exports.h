// The exports drawn without painting: the "SVG" command's document and the "PDF" command's
// single code and batch sheet. No Qt here, so the command line writes them in its own process.
#pragma once

#include <filesystem>
#include <optional>

#include "exports/exported_file.h"
#include "labels/batch.h"
#include "models/app_settings.h"
#include "models/size_result.h"

namespace kelm {

class VectorExports {
 public:
  // The single code of `oneD` and `twoD` at its printed size (UTF-8 SVG); `size` is the
  // single-code size the readout shows (singleSizeFor). None in every other workspace and when
  // the data source has no payload. Throws EncoderError and RenderError.
  static std::optional<ExportedFile> svg(const AppSettings& settings,
                                         const std::optional<SizeResult>& size);

  // In `oneD` and `twoD` the single code at its exact size with rulers ("code.pdf"; none without
  // a payload or a size); in the serialized workspaces the batch sheet (batchPdf, which alone
  // reports progress); none in `combo`, whose PDF command paints a PNG. Throws EncoderError,
  // RenderError and PdfError.
  static std::optional<ExportedFile> pdf(const AppSettings& settings,
                                         const std::optional<SizeResult>& size,
                                         const ExportProgress& progress = {});

  // The batch sheet of a serialized workspace ("batch.pdf"): every item of the batch in cells on
  // A4 or US Letter pages with rulers. None when there is no batch or it has no items.
  static std::optional<ExportedFile> batchPdf(const AppSettings& settings,
                                              const ExportProgress& progress = {});
  // The batch sheet of `batch`, one part of the workspace's run, with the workspace's logo.
  static ExportedFile batchPdfOf(const AppSettings& settings, const Batch& batch,
                                 const ExportProgress& progress = {});

  // Writes `file` to `path` atomically; false, with nothing written, when there is no file.
  static bool writeTo(const std::optional<ExportedFile>& file, const std::filesystem::path& path);
};

}  // namespace kelm
