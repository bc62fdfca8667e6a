// A paragraph in the monospaced face, regular with an optional bold tail, broken into lines no
// wider than a maximum (at spaces, and anywhere inside a word that is wider than a line), each
// line aligned within the widest: how captions, human-readable lines and ruler labels are printed
// in a bi-level raster. Glyphs stand on whole dots: each pen position and baseline rounds to the
// nearest dot, so every copy of a character has the same dots.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/dots/dot_band.h"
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
  std::size_t lineCount() const { return lines_.size(); }
  // The characters of line i, for tests and callers that show them.
  std::u32string line(std::size_t i) const;

  // Every dot the text painted with its box's top left at (left, top) can touch.
  DotRect reach(double left, double top) const;
  void paint(DotBand& band, double left, double top) const;

  // Where lines break for `count` characters of which `capacity` fit a line: the start of each
  // line and its end before any spaces dropped at the break.
  struct Break {
    std::size_t begin;
    std::size_t end;
  };
  static std::vector<Break> breakLines(std::u32string_view text, std::size_t capacity);

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
    double x;
    double baseline;
  };

  std::shared_ptr<const MonoFont> font_;
  std::u32string text_;
  std::size_t boldFrom_;
  double size_;
  double width_ = 0;
  double height_ = 0;
  std::vector<Line> lines_;
};

}  // namespace kelm
