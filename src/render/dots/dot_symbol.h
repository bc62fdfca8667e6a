// One symbol as a printer prints it, dot for dot: bars or modules, the human-readable line, quiet
// zones on every side and the caption band below, painted without Qt into a bi-level scene. A
// logo is not drawn here; a symbol with a logo is painted by the raster renderer.
#pragma once

#include <memory>
#include <optional>

#include "models/caption.h"
#include "models/encode_config.h"
#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"
#include "render/render_error.h"

namespace kelm {

// A text holds a character the print face has no glyph for.
class GlyphMissingError : public RenderError {
 public:
  GlyphMissingError() : RenderError("The text has a character the print font cannot show.") {}
};

class DotSymbol {
 public:
  // The symbol of `config` with `caption` below it (when either part is set), on a canvas with
  // `marginDots` of white room to the right and below for the caller's steps. Throws
  // EncoderError, RenderError (RasterTooLargeError) as the raster renderer does, and
  // GlyphMissingError.
  static DotScene scene(const EncodeConfig& config, const std::optional<LabelCaption>& caption,
                        const std::shared_ptr<const MonoFont>& font, int marginDots = 0);
};

}  // namespace kelm
