// The "ZPL" command: the workspace as ZPL II for a thermal label printer. In graphic mode every
// label is one ^GFA graphic field of the raster the PNG export paints, rulers left out; in native
// mode the printer's own barcode commands draw it (formats/zpl/zpl_native.h). The window and the
// command line both write it from here.
#pragma once

#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "formats/zpl/mono_bitmap.h"
#include "models/app_settings.h"
#include "render/raster/raster_scene.h"
#include "exports/exported_file.h"
#include "exports/painted/export_actions.h"

namespace kelm {

class ZplExport {
 public:
  // What the "ZPL" command writes ("label.zpl"): one ^XA … ^XZ label for a single code or the
  // combined label, one a serialized item in the log's order. None when the workspace has
  // nothing to export. Throws zpl::ZplError (a resolution no ZPL printer has, a label past
  // 32000 dots, a logo in native mode, …), EncoderError and RenderError.
  static std::optional<ExportedFile> exportZpl(const AppSettings& settings,
                                               const ExportProgress& progress = {});

  // Calls `label` with each label's image in order (what the graphic field of each label holds):
  // the single code with its caption, the combined label, or every item of a serialized run.
  // Calls nothing when the workspace has nothing to export. Throws as exportZpl.
  static void forEachLabel(const AppSettings& settings,
                           const std::function<void(const QImage&)>& label);

  // The dots of `image` at half intensity: a dot darker than 50% grey prints black.
  static zpl::MonoBitmap threshold(const QImage& image);
  // The same for the scene's canvas, painted a band at a time as its image() is: the same dots,
  // with one band in memory.
  static zpl::MonoBitmap threshold(const RasterScene& scene);
};

}  // namespace kelm
