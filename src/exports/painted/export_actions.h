// The export commands of the workspace as the window offers them: what the "PNG" and "Copy"
// toolbar buttons paint, and the "SVG" and "PDF" commands (drawn by VectorExports, except the
// combined label's "PDF", which is painted). Each call works on the settings it is given.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/exported_file.h"
#include "exports/logo_file.h"
#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "models/size_result.h"
#include "render/raster/raster_canvas.h"
#include "render/raster_limits.h"
#include "render/raster/raster_scene.h"

namespace kelm {

class ExportActions {
 public:
  static constexpr std::uint64_t kMaxLogoFileBytes = kelm::kMaxLogoFileBytes;
  static constexpr std::int64_t kMaxLogoPixels = kelm::kMaxLogoPixels;

  // What the workspace shows, without rulers: in `combo` the combined label, in every other mode
  // the single code with its payload as the caption. None when the workspace has nothing valid
  // to render (no payload; an invalid GTIN or serial in `combo`). The logo is loaded first in
  // every mode; a missing or broken logo file only means no logo. EncoderError and RenderError
  // propagate.
  static std::optional<QImage> renderImage(const AppSettings& settings);

  // The logo file decoded (first frame, EXIF orientation applied), or none when there is no path
  // or the file is missing, unreadable, too large or not an image. Nothing is reported.
  static std::optional<QImage> loadLogo(const std::optional<std::string>& path);

  struct LogoFile {
    std::optional<QImage> image;
    std::optional<std::string> problem;  // why a path was given but no image came of it
  };
  // loadLogo, with the reason when a path gives no image ("cannot read '/x/logo.png': No such
  // file or directory", "'/x/logo.png' is not a PNG or JPEG image", …); a long path is cut short.
  static LogoFile readLogo(const std::optional<std::string>& path);

  // The PNG bytes of the "PNG" and "Copy" commands: renderImage with the rulers added and the
  // settings' resolution recorded, bi-level (1-bit black and white dots) unless a colour logo
  // is drawn. None when there is nothing to render. The final raster's size
  // is checked before anything is drawn or the logo is read (RasterTooLargeError).
  static std::optional<std::vector<unsigned char>> pngExport(const AppSettings& settings);

  struct Png {
    std::vector<unsigned char> bytes;
    // Set when the workspace draws a logo but the logo file gave none, so none was drawn.
    std::optional<std::string> logoProblem;
  };
  // pngExport, telling why the logo was left out when it was.
  static std::optional<Png> pngWithReport(const AppSettings& settings);
  // What pngExport paints with Qt (a workspace with a logo): renderImage's scene with the rulers
  // added around it. Its image() has exactly the exported pixels.
  static std::optional<RasterScene> exportScene(const AppSettings& settings);
  // Every pixel pngExport writes, whichever way it is drawn, as an opaque 8-bit ARGB image.
  static std::optional<QImage> exportImage(const AppSettings& settings);
  // The pixels inside its rulers: the label a label printer prints.
  static std::optional<QImage> labelImage(const AppSettings& settings);

  // What pngExport paints inside its rulers, as a scene: renderImage's scene made bi-level as the
  // PNG's is, so its dots are the PNG's without the rulers (the label a label printer prints).
  // None when there is nothing to render.
  static std::optional<RasterScene> labelScene(const AppSettings& settings,
                                               const std::optional<QImage>& logo);

  // Whether the workspace's 2D symbol carries a logo (a logo side above 0).
  static bool drawsLogo(const AppSettings& settings);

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

 private:
  static std::optional<RasterScene> exportSceneWith(const AppSettings& settings,
                                                    const std::optional<QImage>& logo);
  // What renderImage paints, with a logo already loaded, on a canvas laid out as `options` asks.
  static std::optional<RasterScene> sceneWith(const AppSettings& settings,
                                              const std::optional<QImage>& logo,
                                              const CanvasOptions& options);
};

}  // namespace kelm
