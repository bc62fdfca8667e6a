// A logo set into a 2D symbol at the printer's resolution: its dead space (the logo's square and
// one module around it, sparing the symbol's fixed structure) turned white, the image stretched
// into its square dot for dot (nearest pixel, unsmoothed) and thresholded to black and white. A
// colour image is also kept in colour for the rasters that show colour.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "models/encode_config.h"
#include "render/dots/dot_scene.h"
#include "render/logo_pixels.h"
#include "render/symbol_drawing.h"

namespace kelm {

struct DotLogo {
  DotRect area;  // symbol-image dots holding every dot the logo changes
  int pitch = 0;
  std::vector<std::uint8_t> whiten;  // 1 bit a dot of `area`: the dead space
  std::vector<std::uint8_t> ink;     // 1 bit a dot: the image's dark dots
  // The image in colour over the dots it covers, when it has colour; none for a grey image.
  std::shared_ptr<const std::vector<std::uint32_t>> colour;

  // The logo of `config` (a 2D symbol with a logo side above 0) drawn as `drawing` draws the
  // symbol; `image` none leaves the dead space white and empty. None when the dead space lies
  // outside the image. Throws RenderError for a side that is not a number of dots.
  static std::optional<DotLogo> make(const EncodeConfig& config, const SymbolDrawing& drawing,
                                     const LogoPixels* image);

  // Adds the logo's step (and its colour) to `scene`, whose top left is the symbol image's.
  void addTo(DotScene& scene, const DotRect& symbolRect) const;
};

// Whether a dot of `rgba` (not premultiplied) over white prints black: darker than half grey,
// weighed as qGray weighs it ((11 r + 16 g + 5 b) / 32).
bool printsBlack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace kelm
