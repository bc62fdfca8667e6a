// A bi-level raster kept as paint steps instead of dots, painted a band of rows at a time into
// whatever takes the rows (a PNG encoder, a ZPL graphic field): a raster of any size needs one
// band's memory. Each step names the area it can touch and is skipped by bands it cannot reach.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "render/dots/dot_band.h"

namespace kelm {

class DotScene {
 public:
  using Paint = std::function<void(DotBand&)>;

  // A white width × height canvas; throws RenderError or RasterTooLargeError for a size the
  // raster limits refuse.
  DotScene(std::int64_t width, std::int64_t height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Adds a step, painted after the ones before it. `reach` bounds every dot it touches; `clip`,
  // when given, cuts it off there.
  void add(DotRect reach, std::optional<DotRect> clip, Paint paint);
  // Adds every step of `part` with its top left at (x, y), cut off at `clip`.
  void add(const DotScene& part, int x, int y, DotRect clip);

  // Paints the steps that reach the band's rows into it (reset by the caller).
  void paintBand(DotBand& band) const;
  // Calls `rows` with each band painted, top to bottom.
  void paintBands(const std::function<void(const DotBand&)>& rows, int bandRows = kBandRows) const;

  static constexpr int kBandRows = 128;

 private:
  struct Step {
    DotRect reach;  // canvas dots
    std::optional<DotRect> clip;
    int x = 0;  // the step's origin on the canvas
    int y = 0;
    Paint paint;
  };

  int width_;
  int height_;
  std::vector<Step> steps_;
};

}  // namespace kelm
