// The "ZPL" command: the workspace as ZPL II for a thermal label printer. In graphic mode every
// label is one ^GFA graphic field of the raster the PNG export paints, rulers left out; in native
// mode the printer's own barcode commands draw it (formats/zpl/zpl_native.h). The window and the
// command line both write it from here.
#pragma once

#include <functional>
#include <optional>

#include "exports/exported_file.h"
#include "models/app_settings.h"
#include "render/dots/dot_scene.h"

namespace kelm {

class ZplExport {
 public:
  // What the "ZPL" command writes ("label.zpl"): one ^XA … ^XZ label for a single code or the
  // combined label, one a serialized item in the log's order. None when the workspace has
  // nothing to export. Throws zpl::ZplError (a resolution no ZPL printer has, a label past
  // 32000 dots, a logo in native mode, …), EncoderError and RenderError.
  static std::optional<ExportedFile> exportZpl(const AppSettings& settings,
                                               const ExportProgress& progress = {});

  // Calls `label` with each label's dots in order (what the graphic field of each label holds):
  // the single code with its caption, the combined label, or every item of a serialized run.
  // Calls nothing when the workspace has nothing to export. Throws as exportZpl.
  static void forEachLabel(const AppSettings& settings,
                           const std::function<void(const DotScene&)>& label);
};

}  // namespace kelm
