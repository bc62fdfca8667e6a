// The monospaced face captions, human-readable lines and ruler labels are printed in (DejaVu Sans
// Mono, regular and bold, from the folder the install script fills), read with FreeType and
// rendered to 1-bit glyphs hinted on the dot grid: the dots a printer prints, with no grey edge
// left for a driver to threshold. Layout uses the unhinted metrics, so a text's width is the
// same at every resolution.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

namespace kelm {

class MonoFont {
 public:
  // A rendered glyph: its bits (rows of `pitch` bytes, leftmost dot in the high bit) with the top
  // left `left` dots right of the pen and `top` dots above the baseline.
  struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bits;
  };

  // Opens both faces; RenderError when either cannot be read.
  static std::shared_ptr<const MonoFont> open();
  ~MonoFont();
  MonoFont(const MonoFont&) = delete;
  MonoFont& operator=(const MonoFont&) = delete;

  // Whether every character of `text` has a glyph of its own in both faces.
  bool covers(std::u32string_view text) const;

  // The advance of every character, and the face's ascent and descent (both positive), at
  // `pixelSize` dots to the em.
  double advance(double pixelSize) const { return advanceEm_ * pixelSize; }
  double ascent(double pixelSize) const { return ascentEm_ * pixelSize; }
  double descent(double pixelSize) const { return descentEm_ * pixelSize; }

  // The glyph of `character` at `pixelSize`, rendered once and kept. Safe to call from several
  // threads.
  const Glyph& glyph(char32_t character, bool bold, double pixelSize) const;

 private:
  struct Faces;
  explicit MonoFont(std::unique_ptr<Faces> faces);

  std::unique_ptr<Faces> faces_;
  double advanceEm_ = 0;
  double ascentEm_ = 0;
  double descentEm_ = 0;
  mutable std::mutex mutex_;
  mutable std::map<std::tuple<char32_t, bool, long>, Glyph> glyphs_;
};

}  // namespace kelm
