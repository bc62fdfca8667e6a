/*
 * Collects paint steps and colour patches, then replays them band by band. paintBands reuses one
 * DotBand down the canvas. For each band it runs every step whose reach meets the band, with that
 * step's clip and origin, then hands the finished band to the caller. colourRow turns one finished
 * row into RGB and lays the colour patches over it.
 */
#include "render/dots/dot_scene.h"

#include <algorithm>

#include "render/raster_limits.h"

namespace kelm {

DotScene::DotScene(std::int64_t width, std::int64_t height) {
  // The size is checked before it is narrowed to int.
  requireRasterSize(width, height);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

void DotScene::add(DotRect reach, std::optional<DotRect> clip, Paint paint) {
  steps_.push_back({reach, clip, 0, 0, std::move(paint)});
}

void DotScene::addColour(ColourPatch patch) {
  // A patch's clip is cut to its own box and to the canvas, and patches left empty are dropped.
  patch.clip = patch.clip.intersected(patch.box).intersected({0, 0, width_, height_});
  if (!patch.clip.isEmpty()) colour_.push_back(std::move(patch));
}

// Nesting keeps each step's paint function and adds (x, y) to its reach, clip and origin. A step
// with no clip takes `clip` instead.
void DotScene::add(const DotScene& part, int x, int y, DotRect clip) {
  for (const ColourPatch& patch : part.colour_)
    addColour({patch.box.translated(x, y), patch.clip.translated(x, y).intersected(clip),
               patch.pixels});
  for (const Step& step : part.steps_) {
    const DotRect partClip = step.clip ? step.clip->translated(x, y).intersected(clip) : clip;
    steps_.push_back(
        {step.reach.translated(x, y).intersected(clip), partClip, step.x + x, step.y + y, step.paint});
  }
}

void DotScene::paintBand(DotBand& band) const {
  const DotRect area = band.area();
  for (const Step& step : steps_) {
    // Steps whose reach misses the band are skipped, so they never run for it.
    if (!step.reach.intersects(area)) continue;
    band.setClip(step.clip);
    band.setOrigin(step.x, step.y);
    step.paint(band);
  }
  // Resetting the clip and origin keeps the last step's settings from carrying over to later calls
  // on the band.
  band.setClip(std::nullopt);
  band.setOrigin(0, 0);
}

void DotScene::paintBands(const std::function<void(const DotBand&)>& rows, int bandRows) const {
  DotBand band(width_, std::min(bandRows, height_));
  // Example: a height of 250 with bandRows 100 gives bands at rows 0, 100 and 200, holding 100,
  // 100 and 50 rows.
  for (int top = 0; top < height_; top += bandRows) {
    band.reset(top, std::min(bandRows, height_ - top));
    paintBand(band);
    rows(band);
  }
}

void colourRow(const DotScene& scene, const DotBand& band, int y, std::uint8_t* rgb) {
  const std::uint8_t* bits = band.row(y);
  const int width = scene.width();
  for (int x = 0; x < width; ++x) {
    const bool black = (bits[x >> 3] >> (7 - (x & 7))) & 1;
    const std::uint8_t v = black ? 0 : 255;
    rgb[3 * x] = rgb[3 * x + 1] = rgb[3 * x + 2] = v;
  }
  for (const ColourPatch& patch : scene.colourPatches()) {
    if (y < patch.clip.top || y >= patch.clip.bottom) continue;
    for (int x = patch.clip.left; x < patch.clip.right; ++x) {
      const std::uint32_t pixel = patch.at(x, y);
      // A pixel with alpha 0 keeps the thresholded black or white.
      if ((pixel >> 24) == 0) continue;
      rgb[3 * x] = static_cast<std::uint8_t>(pixel >> 16);
      rgb[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
      rgb[3 * x + 2] = static_cast<std::uint8_t>(pixel);
    }
  }
}

}  // namespace kelm
