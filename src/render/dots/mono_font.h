// The faces captions, human-readable lines and ruler labels are printed in: DejaVu Sans Mono
// (regular and bold) and, for what it lacks, DejaVu Sans, Droid Sans Fallback (Han, Kana,
// Hangul) and Symbola (emoji and symbols), read with FreeType from the packages the install
// script names. Every character stands in its cells of the monospaced grid (CaptionLayout): a
// glyph of another face is centred in them, and shrunk when wider. Rasters get 1-bit glyphs
// hinted on the dot grid (the dots a printer prints, no grey edge for a driver to threshold);
// the PDF and the SVG get the same glyphs' outlines.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "render/render_error.h"

namespace kelm {

// A caption character that no print face has a glyph for (an unassigned or private-use code
// point): every format refuses it with this message.
class UnshowableCharacterError : public RenderError {
 public:
  explicit UnshowableCharacterError(char32_t character);
  char32_t character() const { return character_; }

 private:
  char32_t character_;
};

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

  // Whether every character of `text` has a glyph in some face.
  bool covers(std::u32string_view text) const;
  // The first character of `text` (as a caption shows it) that no face has a glyph for.
  std::optional<char32_t> firstMissing(std::u32string_view text) const;
  // Throws UnshowableCharacterError naming the first character of UTF-8 `text` no face has.
  void requireShowable(std::string_view text) const;

  // How a character stands in its cells: the face that has it, the share of the text's size it
  // is set at, and its pen's offset from its first cell's left edge in ems of the text's size.
  struct Setting {
    int face = -1;  // -1: no face has it
    double scale = 1;
    double offsetEm = 0;
  };
  Setting setting(char32_t character, bool bold) const;

  // The outline of `character` as set in its cells, in ems of the text's size with the pen at
  // the origin of its first cell and y up: closed contours of straight and cubic pieces.
  struct PathOp {
    char op;  // 'M', 'L', 'C' (three points), 'Z'
    double x[3];
    double y[3];
  };
  std::vector<PathOp> outline(char32_t character, bool bold) const;

  // The advance of every character, and the face's ascent and descent (both positive), at
  // `pixelSize` dots to the em.
  double advance(double pixelSize) const { return advanceEm_ * pixelSize; }
  double ascent(double pixelSize) const { return ascentEm_ * pixelSize; }
  double descent(double pixelSize) const { return descentEm_ * pixelSize; }

  // The glyph of `character` at `pixelSize` as set in its cells (its pen at the setting's
  // offset), rendered once and kept. Safe to call from several threads.
  const Glyph& glyph(char32_t character, bool bold, double pixelSize) const;

 private:
  struct Faces;
  explicit MonoFont(std::unique_ptr<Faces> faces);
  // The face and placement of `character`, looked up in the faces in turn; mutex_ held.
  Setting newSetting(char32_t character, bool bold) const;

  std::unique_ptr<Faces> faces_;
  mutable std::map<std::pair<char32_t, bool>, Setting> settings_;
  double advanceEm_ = 0;
  double ascentEm_ = 0;
  double descentEm_ = 0;
  mutable std::mutex mutex_;
  mutable std::map<std::tuple<char32_t, bool, long>, Glyph> glyphs_;
};

}  // namespace kelm
