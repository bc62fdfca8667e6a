// The "SVG" command's document: the symbol at its printed size. The document's width and height
// are in millimetres: the symbol's image as the PNG draws it (quiet zones on every side; for 1D
// symbols the human-readable line under the bars), then the caption band. One user unit is one
// module of the X-dimension snapped to whole printer dots, so placed at 100 % every module is the
// size the readout states. The dark modules are one path on a white ground; a 2D symbol with a
// logo clears the logo's dead space (sparing the symbol's fixed patterns) and draws the logo there.
#pragma once

#include <optional>
#include <string>

#include "models/caption.h"
#include "models/encode_config.h"
#include "models/size_result.h"

namespace kelm {

class SvgExporter {
 public:
  // `size` is the readout's size of `config` (Sizer::compute); the document is its drawn size
  // and the caption band. The logo is drawn for 2D symbols with a logo side when `logoBytes`
  // hold a PNG or JPEG. Throws EncoderError for a payload the symbology refuses, RenderError for
  // print parameters out of their range or another reason the readout states no size.
  static std::string exportDocument(const EncodeConfig& config, const SizeResult& size,
                                    const LabelCaption& caption,
                                    const std::optional<std::string>& logoBytes);
};

}  // namespace kelm
