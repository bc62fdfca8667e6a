// The print rasters: the PNG export (with its rulers), every label of a graphic ZPL and of a
// printer's pages, and the window's preview, bi-level dot for dot (a colour logo also in colour).
// Every raster Kelm prints is painted here, by the dot painter, without Qt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exports/exported_file.h"
#include "formats/zpl/zpl_sink.h"
#include "models/app_settings.h"
#include "render/dots/dot_scene.h"
#include "render/dots/dot_symbol.h"
#include "render/dots/mono_font.h"
#include "render/logo_pixels.h"

namespace kelm {

// The workspace's logo as the rasters draw it, read and decoded once for a whole export.
struct PrintLogo {
  std::optional<LogoPixels> pixels;
  std::optional<std::string> problem;  // why a logo that is drawn gave no image

  // The logo file of `settings` when its 2D code draws a logo; nothing otherwise.
  static PrintLogo of(const AppSettings& settings);
  const LogoPixels* image() const { return pixels ? &*pixels : nullptr; }
};

class DotExports {
 public:
  // Whether the workspace's 2D code carries a logo (a logo side above 0).
  static bool drawsLogo(const AppSettings& settings);

  // What the workspace prints, without rulers: in `combo` the combined label, in every other mode
  // the single code with its payload as the caption; `marginDots` of white room to the right and
  // below. `logo` none reads the workspace's logo file. None when there is nothing valid to draw.
  // Throws EncoderError, RenderError and UnshowableCharacterError.
  static std::optional<DotScene> labelScene(const AppSettings& settings,
                                            const std::shared_ptr<const MonoFont>& font,
                                            int marginDots = 0, const PrintLogo* logo = nullptr);

  // labelScene with the rulers around it: every dot of the "PNG" command's file.
  static std::optional<DotScene> exportScene(const AppSettings& settings,
                                             const std::shared_ptr<const MonoFont>& font,
                                             const PrintLogo* logo = nullptr);

  // Calls `label` with the scene of each label a print holds, in order: the single code with its
  // caption, the combined label, or every item of a serialized run. Calls nothing when there is
  // nothing to print. Throws as labelScene.
  static void forEachLabel(const AppSettings& settings,
                           const std::function<void(const DotScene&)>& label);

  // The "PNG" command's file: labelScene with the rulers around it, 1-bit (8-bit RGB when a
  // colour logo shows), the resolution recorded. None when there is nothing to export. Throws as
  // labelScene.
  static std::optional<std::vector<unsigned char>> png(const AppSettings& settings);
  struct Png {
    std::vector<unsigned char> bytes;
    // Set when the workspace draws a logo but the logo file gave none, so none was drawn.
    std::optional<std::string> logoProblem;
  };
  // png, telling why the logo was left out when it was.
  static std::optional<Png> pngWithReport(const AppSettings& settings);

  // The "ZPL" command's file in graphic mode: one ^XA … ^XZ label a code, a combined label or an
  // item of a serialized run, each a graphic field of labelScene's dots. None when there is
  // nothing to export. Throws zpl::ZplError, EncoderError, RenderError and UnshowableCharacterError.
  static std::optional<std::string> graphicZpl(const AppSettings& settings,
                                               const ExportProgress& progress = {},
                                               const PrintLogo* logo = nullptr);
  // graphicZpl written to `sink` as it is drawn, a label at a time: the memory it needs does not
  // grow with the run. False, with nothing written, when there is nothing to export.
  static bool writeGraphicZpl(const AppSettings& settings, zpl::ZplSink& sink,
                              const ExportProgress& progress = {},
                              const PrintLogo* logo = nullptr);

 private:
  // writeGraphicZpl without the printer's settings (formats/zpl/zpl_control.h).
  static bool writeGraphicLabels(const AppSettings& settings, zpl::ZplSink& sink,
                                 const ExportProgress& progress, const PrintLogo* logo);
};

}  // namespace kelm
