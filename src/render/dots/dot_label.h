// A combined label as a printer prints it: the 2D code and the GS1-128 code of one item on one
// bi-level canvas, placed as the label layout places them, the 2D code with its logo.
#pragma once

#include <memory>

#include "labels/combined_label.h"
#include "render/dots/dot_scene.h"
#include "render/dots/mono_font.h"
#include "render/logo_pixels.h"

namespace kelm {

struct DotLabel {
  // Throws as DotSymbol::scene does, and RenderError for lengths that cannot be laid out.
  static DotScene scene(const CombinedLabel& label, const std::shared_ptr<const MonoFont>& font,
                        int marginDots = 0, const LogoPixels* logo = nullptr);
};

}  // namespace kelm
