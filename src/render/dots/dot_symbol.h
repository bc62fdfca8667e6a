// One symbol as a printer prints it, dot for dot: bars or modules, the human-readable line, quiet
// zones on every side, a 2D symbol's logo and the caption band below, painted without Qt into a
// bi-level scene (a colour logo also as the scene's colour).
#pragma once

#include <memory>
#include <optional>

#include "models/caption.h"
#include "models/encode_config.h"
#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"
#include "render/logo_pixels.h"
#include "render/render_error.h"

namespace kelm {

class DotSymbol {
 public:
  // The symbol of `config` with `caption` below it (when either part is set), on a canvas with
  // `marginDots` of white room to the right and below for the caller's steps. A 2D symbol with a
  // logo side above 0 gets its dead space, with `logo` drawn in it when given. Throws
  // EncoderError, RenderError (RasterTooLargeError) and UnshowableCharacterError.
  static DotScene scene(const EncodeConfig& config, const std::optional<LabelCaption>& caption,
                        const std::shared_ptr<const MonoFont>& font, int marginDots = 0,
                        const LogoPixels* logo = nullptr);
};

}  // namespace kelm
