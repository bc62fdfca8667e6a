// The print parameters every drawing of a symbol needs in range, checked before anything is laid
// out, so that no export is built from an absurd number.
#pragma once

#include "models/encode_config.h"

namespace kelm {

// Throws RenderError naming the first parameter out of its range: the resolution, the
// X-dimension, the logo side (2D) or the bar height (1D, which must also be above 0: a bar of no
// height draws nothing).
void requireDrawableParameters(const EncodeConfig& config);

}  // namespace kelm
