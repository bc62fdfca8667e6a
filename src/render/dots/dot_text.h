// A paragraph in the print faces, regular with an optional bold tail, laid on the monospaced grid
// as every format lays captions (CaptionLayout: lines no wider than a maximum, each aligned within
// the widest): how captions, human-readable lines and ruler labels are printed in a bi-level
// raster. Glyphs stand on whole dots: each pen position and baseline rounds to the
// nearest dot, so every copy of a character has the same dots.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/dots/dot_band.h"
#include "models/caption_layout.h"
#include "render/dots/mono_font.h"
#include "symbols/barcode_elements.h"

namespace kelm {

class DotText {
 public:
  // `lineHeight` is a multiple of the size, its extra room shared above and below the glyphs in
  // proportion to the face's ascent and descent; without it lines take the face's own height.
  DotText(std::shared_ptr<const MonoFont> font, std::string_view plain, std::string_view bold,
          double pixelSize, double maxWidth, TextAlign align,
          std::optional<double> lineHeight = std::nullopt);

  double width() const { return width_; }
  double height() const { return height_; }
  std::size_t lineCount() const { return layout_.lineCount(); }
  // The characters of line i, for tests and callers that show them.
  std::u32string line(std::size_t i) const;

  // Every dot the text painted with its box's top left at (left, top) can touch.
  DotRect reach(double left, double top) const;
  void paint(DotBand& band, double left, double top) const;

  // Where lines break for a text on lines of `capacity` cells (CaptionLayout::breakLines).
  using Break = CaptionLayout::Break;
  static std::vector<Break> breakLines(std::u32string_view text, std::size_t capacity) {
    return CaptionLayout::breakLines(text, capacity);
  }

 private:
  std::shared_ptr<const MonoFont> font_;
  CaptionLayout layout_;
  TextAlign align_;
  double size_;
  double width_ = 0;
  double height_ = 0;
  double box_ = 0;
  double baseline_ = 0;
};

}  // namespace kelm
