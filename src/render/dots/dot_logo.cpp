/*
 * Builds a logo's two dot masks over the symbol image. Every dot in the logo's square and one
 * module around it is whitened, unless it lies in a function module. Dots inside the square also
 * sample the image for an ink bit and a colour pixel. addTo gives the masks to a scene as a single
 * stamp step, with one copy shared by every band. It adds a colour patch when any sampled pixel
 * was not grey.
 */
#include "render/dots/dot_logo.h"

#include <algorithm>
#include <cmath>

#include "render/function_modules.h"
#include "render/render_error.h"

namespace kelm {

namespace {

std::uint8_t overWhite(std::uint8_t channel, std::uint8_t alpha) {
  // Blends the channel over white with rounding. Example: a channel of 0 at alpha 128 gives (255 ×
  // 127 + 127) / 255 = 127.
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace

bool printsBlack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // The weights add up to 32, so the test is an average below 128. A grey of 127 prints black, and
  // 128 prints white.
  const int weight = overWhite(r, a) * 11 + overWhite(g, a) * 16 + overWhite(b, a) * 5;
  return weight < 128 * 32;
}

std::optional<DotLogo> DotLogo::make(const EncodeConfig& config, const SymbolDrawing& drawing,
                                     const LogoPixels* image) {
  // The side in dots is checked, not only the millimetres: a side that rounds to nothing would
  // divide by zero below.
  const double side = config.logoSideMm / 25.4 * config.dpi;
  if (!std::isfinite(side)) throw RenderError("The logo side is not a number of dots.");
  const auto imageSide = static_cast<double>(drawing.width);
  const double module = static_cast<double>(drawing.moduleDots);
  const double centre = imageSide / 2;
  // The square is centred on the image. Its top uses the same value as its left, because both axes
  // use the image width.
  const double squareLeft = centre - side / 2;
  // One module of white margin around the logo; what lies outside the image changes nothing.
  const auto clamp = [&](double v) { return std::clamp(v, 0.0, imageSide); };
  const DotRect area =
      DotRect::covering(clamp(squareLeft - module), clamp(squareLeft - module),
                        clamp(squareLeft + side + module), clamp(squareLeft + side + module));
  // An empty area means the margin's clamp collapsed it to nothing, so there is no logo.
  if (area.isEmpty()) return std::nullopt;

  DotLogo logo;
  logo.area = area;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  logo.pitch = (width + 7) / 8;
  const auto bytes = static_cast<std::size_t>(logo.pitch) * static_cast<std::size_t>(height);
  logo.whiten.assign(bytes, 0);
  logo.ink.assign(bytes, 0);

  const FunctionPredicate isFunction =
      functionModules(config, drawing.qrVersion, drawing.modules);
  const auto moduleOf = [&](int dot) {
    // Maps a dot's centre to a module index after removing the quiet zone, counted in dots.
    // Example: with quiet 40 and module 10, dot 39 gives -1 (quiet zone) and dot 40 gives module
    // 0.
    return static_cast<int>(std::floor((dot + 0.5 - drawing.quiet) / module));
  };
  // A logo less than a dot wide has nothing to show; its dead space is still cleared.
  const bool draws = image != nullptr && image->width > 0 && image->height > 0 && side >= 1;
  const DotRect square = DotRect::covering(squareLeft, squareLeft, squareLeft + side,
                                           squareLeft + side).intersected(area);
  std::vector<std::uint32_t> colour;
  bool hasColour = false;
  if (draws) colour.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);

  for (int y = area.top; y < area.bottom; ++y) {
    const int row = moduleOf(y);
    for (int x = area.left; x < area.right; ++x) {
      const int column = moduleOf(x);
      // Dots outside the symbol, such as the quiet zone, are still whitened.
      const bool inSymbol = row >= 0 && column >= 0 && row < drawing.modules &&
                            column < drawing.modules;
      // Dots in a function module get neither mask, so the symbol's fixed structure is left as
      // drawn.
      if (inSymbol && isFunction(row, column)) continue;
      const int i = x - area.left;
      const std::size_t byte =
          static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(logo.pitch) +
          static_cast<std::size_t>(i >> 3);
      const auto bit = static_cast<std::uint8_t>(0x80u >> (i & 7));
      logo.whiten[byte] |= bit;
      // The margin ring, and any dot when there is no image, is only whitened.
      if (!draws || x < square.left || x >= square.right || y < square.top || y >= square.bottom)
        continue;
      // The pixel under the dot's centre, the whole image stretched over the square.
      const auto sx = std::clamp(
          static_cast<int>(std::floor((x + 0.5 - squareLeft) * image->width / side)), 0,
          image->width - 1);
      const auto sy = std::clamp(
          static_cast<int>(std::floor((y + 0.5 - squareLeft) * image->height / side)), 0,
          image->height - 1);
      const std::uint8_t* p =
          image->rgba.data() +
          4 * (static_cast<std::size_t>(sy) * static_cast<std::size_t>(image->width) +
               static_cast<std::size_t>(sx));
      if (printsBlack(p[0], p[1], p[2], p[3])) logo.ink[byte] |= bit;
      const std::uint8_t r = overWhite(p[0], p[3]);
      const std::uint8_t g = overWhite(p[1], p[3]);
      const std::uint8_t b = overWhite(p[2], p[3]);
      // Colour is detected after blending over white, so a transparent colour pixel that blends to
      // grey does not count.
      hasColour = hasColour || r != g || g != b;
      // Drawn dots are stored opaque. Dots never drawn keep alpha 0, and colourRow leaves those as
      // the thresholded dots.
      colour[static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(i)] = 0xFF000000u | (std::uint32_t{r} << 16) |
                                            (std::uint32_t{g} << 8) | b;
    }
  }
  // A grey image prints as its thresholded dots everywhere.
  if (hasColour)
    logo.colour = std::make_shared<const std::vector<std::uint32_t>>(std::move(colour));
  return logo;
}

void DotLogo::addTo(DotScene& scene, const DotRect& symbolRect) const {
  // The logo is copied once into a shared_ptr, so the step can run for every band after this
  // object is gone.
  auto shared = std::make_shared<const DotLogo>(*this);
  // The step reaches only the part of the area inside the symbol and is clipped to the symbol.
  scene.add(area.intersected(symbolRect), symbolRect, [shared](DotBand& band) {
    band.stamp(shared->whiten.data(), shared->ink.data(), shared->pitch,
               shared->area.right - shared->area.left, shared->area.bottom - shared->area.top,
               shared->area.left, shared->area.top);
  });
  if (colour) scene.addColour({area, area.intersected(symbolRect), colour});
}

}  // namespace kelm
