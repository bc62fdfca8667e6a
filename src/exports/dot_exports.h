// The print rasters painted without Qt: the PNG export (with its rulers) and every label of a
// graphic ZPL, bi-level dot for dot. A workspace that draws a logo is painted by the raster
// renderer instead (exports/painted), and so is a text with a character the print face lacks
// (GlyphMissingError tells the caller to).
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

namespace kelm {

class DotExports {
 public:
  // Whether the workspace's 2D code carries a logo (a logo side above 0), which only the raster
  // renderer draws.
  static bool drawsLogo(const AppSettings& settings);

  // What the workspace prints, without rulers: in `combo` the combined label, in every other mode
  // the single code with its payload as the caption; `marginDots` of white room to the right and
  // below. None when there is nothing valid to draw. Throws EncoderError, RenderError and
  // GlyphMissingError.
  static std::optional<DotScene> labelScene(const AppSettings& settings,
                                            const std::shared_ptr<const MonoFont>& font,
                                            int marginDots = 0);

  // labelScene with the rulers around it: every dot of the "PNG" command's file.
  static std::optional<DotScene> exportScene(const AppSettings& settings,
                                             const std::shared_ptr<const MonoFont>& font);

  // Calls `label` with the scene of each label a print holds, in order: the single code with its
  // caption, the combined label, or every item of a serialized run. Calls nothing when there is
  // nothing to print. Throws as labelScene.
  static void forEachLabel(const AppSettings& settings,
                           const std::function<void(const DotScene&)>& label);

  // The "PNG" command's file: labelScene with the rulers around it, 1-bit, the resolution
  // recorded. None when there is nothing to export. Throws as labelScene.
  static std::optional<std::vector<unsigned char>> png(const AppSettings& settings);

  // The "ZPL" command's file in graphic mode: one ^XA … ^XZ label a code, a combined label or an
  // item of a serialized run, each a graphic field of labelScene's dots. None when there is
  // nothing to export. Throws zpl::ZplError, EncoderError, RenderError and GlyphMissingError.
  static std::optional<std::string> graphicZpl(const AppSettings& settings,
                                               const ExportProgress& progress = {});
  // graphicZpl written to `sink` as it is drawn, a label at a time: the memory it needs does not
  // grow with the run. False, with nothing written, when there is nothing to export.
  static bool writeGraphicZpl(const AppSettings& settings, zpl::ZplSink& sink,
                              const ExportProgress& progress = {});
};

// What `draw` makes here without Qt, or none when the workspace needs Qt's painting: it draws a
// logo, or a text has a character the print face lacks.
template <class Draw>
auto drawnWithoutQt(const AppSettings& settings, Draw draw) -> std::optional<decltype(draw())> {
  if (DotExports::drawsLogo(settings)) return std::nullopt;
  try {
    return draw();
  } catch (const GlyphMissingError&) {
    return std::nullopt;
  }
}

}  // namespace kelm
