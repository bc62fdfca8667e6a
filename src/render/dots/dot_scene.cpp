#include "render/dots/dot_scene.h"

#include <algorithm>

#include "render/raster_limits.h"

namespace kelm {

DotScene::DotScene(std::int64_t width, std::int64_t height) {
  requireRasterSize(width, height);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

void DotScene::add(DotRect reach, std::optional<DotRect> clip, Paint paint) {
  steps_.push_back({reach, clip, 0, 0, std::move(paint)});
}

void DotScene::add(const DotScene& part, int x, int y, DotRect clip) {
  for (const Step& step : part.steps_) {
    const DotRect partClip = step.clip ? step.clip->translated(x, y).intersected(clip) : clip;
    steps_.push_back(
        {step.reach.translated(x, y).intersected(clip), partClip, step.x + x, step.y + y, step.paint});
  }
}

void DotScene::paintBand(DotBand& band) const {
  const DotRect area = band.area();
  for (const Step& step : steps_) {
    if (!step.reach.intersects(area)) continue;
    band.setClip(step.clip);
    band.setOrigin(step.x, step.y);
    step.paint(band);
  }
  band.setClip(std::nullopt);
  band.setOrigin(0, 0);
}

void DotScene::paintBands(const std::function<void(const DotBand&)>& rows, int bandRows) const {
  DotBand band(width_, std::min(bandRows, height_));
  for (int top = 0; top < height_; top += bandRows) {
    band.reset(top, std::min(bandRows, height_ - top));
    paintBand(band);
    rows(band);
  }
}

}  // namespace kelm
