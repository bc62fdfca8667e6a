// PNG bytes of a bi-level scene, written as it is painted a band at a time: 1-bit grey, so the
// file holds exactly the dots a printer prints and only one band is ever in memory. A scene with
// colour (a colour logo) is written as 8-bit RGB, its other dots still black or white.
#pragma once

#include <optional>
#include <vector>

#include "render/dots/dot_scene.h"

namespace kelm {

// With `dpi`, a pHYs chunk records the resolution. Throws RenderError for a bad dpi or a failed
// encoder, and whatever a paint step throws.
std::vector<unsigned char> encodePng(const DotScene& scene, std::optional<double> dpi);

}  // namespace kelm
