// A bi-level raster kept as paint steps instead of dots, painted a band of rows at a time into
// whatever takes the rows (a PNG encoder, a ZPL graphic field): a raster of any size needs one
// band's memory. Each step names the area it can touch and is skipped by bands it cannot reach.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/dots/dot_band.h"

namespace kelm {

// Colour dots laid over a scene's bi-level ones by the rasters that keep colour (a PNG with a
// colour logo, the window's preview). The paint steps have already drawn the same dots
// thresholded, which is what bi-level rasters (ZPL, printers) take.
struct ColourPatch {
  DotRect box;   // canvas dots the pixels cover
  DotRect clip;  // the part of the box that shows
  // box.width × box.height pixels, 0xAARRGGBB; an alpha of 0 leaves the dot as painted.
  std::shared_ptr<const std::vector<std::uint32_t>> pixels;

  // The pixel over canvas dot (x, y), inside the clip.
  std::uint32_t at(int x, int y) const {
    return (*pixels)[static_cast<std::size_t>(y - box.top) *
                         static_cast<std::size_t>(box.right - box.left) +
                     static_cast<std::size_t>(x - box.left)];
  }
};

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

  // Lays colour pixels over the dots of `patch.box` (canvas dots), cut to its clip.
  void addColour(ColourPatch patch);
  const std::vector<ColourPatch>& colourPatches() const { return colour_; }
  bool hasColour() const { return !colour_.empty(); }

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
  std::vector<ColourPatch> colour_;
};

// Row y of the scene as 8-bit RGB (3 bytes a dot): the band's dots in black and white with the
// scene's colour patches over them. `band` holds row y.
void colourRow(const DotScene& scene, const DotBand& band, int y, std::uint8_t* rgb);

}  // namespace kelm
