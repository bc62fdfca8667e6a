#include "formats/png/dot_png.h"

#include <algorithm>
#include <exception>

#include "formats/png/png_stream.h"
#include "render/render_error.h"

namespace kelm {

namespace {

// The scene's rows, a band painted whenever the encoder reaches its first row. A failed paint is
// kept to be raised once the encoder has stopped.
class BandRows {
 public:
  explicit BandRows(const DotScene& scene)
      : scene_(scene), band_(scene.width(), std::min(DotScene::kBandRows, scene.height())) {
    if (scene.hasColour()) rgb_.resize(3 * static_cast<std::size_t>(scene.width()));
  }

  static const unsigned char* rowOf(void* context, std::uint32_t y) {
    return static_cast<BandRows*>(context)->row(static_cast<int>(y));
  }

  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const unsigned char* row(int y) noexcept {
    if (!painted_ || y >= band_.top() + band_.rows()) {
      try {
        band_.reset(y, std::min(DotScene::kBandRows, scene_.height() - y));
        scene_.paintBand(band_);
        painted_ = true;
      } catch (...) {
        failure_ = std::current_exception();
        return nullptr;
      }
    }
    if (rgb_.empty()) return band_.row(y);
    colourRow(scene_, band_, y, rgb_.data());
    return rgb_.data();
  }

  const DotScene& scene_;
  DotBand band_;
  bool painted_ = false;
  std::exception_ptr failure_;
  std::vector<std::uint8_t> rgb_;  // a colour scene's row, 8-bit RGB
};

}  // namespace

std::vector<unsigned char> encodePng(const DotScene& scene, std::optional<double> dpi) {
  if (dpi) pngPixelsPerMetre(*dpi);
  BandRows rows(scene);
  PngCoding coding = kBilevelPng;
  coding.setBitIsBlack = true;
  // A colour logo keeps its colour; everything else is still black or white.
  if (scene.hasColour()) coding = PngCoding{PngColourType::rgb, 8, PngFilter::up, false, false};
  try {
    return writePngRows(static_cast<std::uint32_t>(scene.width()),
                        static_cast<std::uint32_t>(scene.height()), coding, BandRows::rowOf, &rows,
                        dpi);
  } catch (const RenderError&) {
    // A paint that failed stopped the encoder; its own error says why.
    rows.rethrowFailure();
    throw;
  }
}

}  // namespace kelm
