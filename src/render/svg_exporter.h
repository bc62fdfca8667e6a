// The "SVG" command's document: the symbol as one vector path in a 600-unit-wide box, the
// encoder's human-readable text, an optional logo over a white square, and the caption below.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/caption.h"
#include "models/encode_config.h"

namespace kelm {

class SvgExporter {
 public:
  // `logoFraction` is the logo's side as a share of the symbol's printed width (drawn at most
  // 0.5). The logo is drawn for 2D symbols with a logo side when `logoBytes` hold a PNG or JPEG.
  // Throws EncoderError.
  static std::string exportDocument(const EncodeConfig& config, const LabelCaption& caption,
                                    const std::optional<std::string>& logoBytes,
                                    double logoFraction);

 private:
  static std::string symbolDocument(const EncodeConfig& config, double boxHeight);
  static std::string logoOverlay(std::string_view logoBytes, double logoFraction, double boxHeight);
  static std::string wrapWithCaption(const std::string& symbolDocument, const LabelCaption& caption,
                                     double boxHeight);
};

}  // namespace kelm
