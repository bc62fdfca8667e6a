// The single-code PDF: a page cut to fit the symbol at its exact printed size, its caption below
// and the print-calibration rulers along the bottom and right edges.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/caption.h"
#include "models/encode_config.h"
#include "models/size_result.h"

namespace kelm {

struct PdfPageGeometry {
  double symbolWidthMm = 0;
  double symbolHeightMm = 0;
  double captionMm = 0;  // the caption band below the symbol; 0 without a caption
  double pageWidthMm() const { return symbolWidthMm + 3 + 13; }
  double pageHeightMm() const { return symbolHeightMm + captionMm + 3 + 13; }
};

class PdfExporter {
 public:
  static constexpr double kCaptionSizePt = 6;
  static constexpr double kLinearTextSizePt = 12;

  // The one-page document. The symbol fills a box of the size result's width × height; a logo
  // (PNG or JPEG bytes) is drawn for 2D symbols with a logo side. Throws EncoderError, RenderError
  // and PdfError.
  static std::vector<unsigned char> exportDocument(const EncodeConfig& config,
                                                   const SizeResult& size,
                                                   const LabelCaption& caption,
                                                   const std::optional<std::string>& logoBytes);
};

}  // namespace kelm
