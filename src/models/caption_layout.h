// How a caption is set, in every format: on the monospaced grid of the print face, each character
// one cell (two for the wide Han, Kana, Hangul and emoji characters), broken into lines of at most
// a capacity of cells and each line centred in the widest. The PNG, the graphic and native ZPL,
// the PDF, the sheet and the SVG all place characters from this one layout, so they break and
// stand alike; only the font size and the unit differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/caption.h"

namespace kelm {

// The caption band under a single code: the gap above the text, the margins beside and below
// it, the font size and the line height.
struct CaptionMetrics {
  static constexpr double kGapMm = 2.5;
  static constexpr double kSideMarginMm = 1.5;
  static constexpr double kBottomMarginMm = 1.5;
  static constexpr double kFontSizeMm = 2.2;
  static constexpr double kLineHeight = 1.3;  // in font sizes
  // A cell of the grid in font sizes: the advance of DejaVu Sans Mono (1233 of 2048 units).
  static constexpr double kCellEm = 1233.0 / 2048.0;
  // A caption is never wrapped narrower than this many cells (15.9 mm), however narrow its
  // symbol: under a tiny Data Matrix it would otherwise stand one character a line. The label
  // grows to hold it, the symbol centred above.
  static constexpr std::size_t kMinCells = 12;
};

class CaptionLayout {
 public:
  // Cells of `c` on the grid: 2 for East Asian wide and full-width characters and emoji, 0 for
  // characters that print nothing and take no room (variation selectors, zero-width spaces), 1
  // for the rest.
  static int cells(char32_t c);

  // The character a caption shows for `c`: a control character as its Control Pictures sign
  // (U+241D for the group separator), a tab as a space; everything else itself.
  static char32_t shown(char32_t c);

  // Where lines break for `text` on lines of `capacity` cells: at spaces (which hang at the
  // break), before "(" of a GS1 element, after a wide character, and where a line is full
  // inside a run with no such place. "\n" ends a line.
  struct Break {
    std::size_t begin;
    std::size_t end;  // before the spaces dropped at the break
  };
  static std::vector<Break> breakLines(std::u32string_view text, std::size_t capacity);

  struct Character {
    std::size_t index;  // into text()
    std::size_t cell;   // from the line's first cell
    int cells;
    bool bold;
  };
  struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t cells;
    // Cells from the block's left edge to the line's first, in halves: lines centre in the
    // widest, and a centred line may stand half a cell in.
    std::size_t halfCellsIn;
  };

  CaptionLayout() = default;
  // `caption` (plain then bold) on lines of `capacity` cells (at least 1).
  CaptionLayout(const LabelCaption& caption, std::size_t capacity);

  // The capacity of a box `width` wide set at `fontSize` (the same unit): whole cells, at least 1.
  static std::size_t capacity(double width, double fontSize);
  // The width captions under a symbol `symbolWidth` wide wrap at (the same unit as `fontSize`):
  // the symbol's width less the side margins, but never under kMinCells cells.
  static double wrapWidth(double symbolWidth, double sideMargin, double fontSize);

  const std::u32string& text() const { return text_; }
  // Where the bold tail starts in text().
  std::size_t boldFrom() const { return boldFrom_; }
  const std::vector<Line>& lines() const { return lines_; }
  std::size_t lineCount() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // The widest line's cells.
  std::size_t widestCells() const { return widest_; }
  // The characters of line `i` that print, with their cells.
  std::vector<Character> characters(std::size_t i) const;
  // The characters of line i, for tests and messages.
  std::u32string line(std::size_t i) const;

 private:
  std::u32string text_;
  std::size_t boldFrom_ = 0;
  std::vector<Line> lines_;
  std::size_t widest_ = 0;
};

// The caption band under a single code in a unit of the caller's (dots, millimetres, points):
// where the text block stands and how tall the band is. The label is as wide as the wider of the
// symbol and the caption block with its side margins.
struct CaptionBox {
  CaptionLayout layout;
  double fontSize = 0;
  double wrapWidth = 0;   // the lines' room
  double blockWidth = 0;  // the widest line
  double textHeight = 0;  // lines × line height
  double labelWidth = 0;  // the symbol's width or the caption's with its margins, the wider
  double lineSpacing = CaptionMetrics::kLineHeight;  // in font sizes

  // `caption` under a symbol `symbolWidth` wide, with the caption metrics converted by
  // `unitsPerMm`.
  static CaptionBox of(const LabelCaption& caption, double symbolWidth, double unitsPerMm);

  double cell() const { return CaptionMetrics::kCellEm * fontSize; }
  double lineHeight() const { return lineSpacing * fontSize; }
  // The left edge of line i's first cell from the block's left.
  double lineLeft(std::size_t i) const {
    return static_cast<double>(layout.lines()[i].halfCellsIn) * cell() / 2;
  }
};

// The caption band in dots at `dpi`: the gap and bottom margin whole, as the band's height is.
struct CaptionBandDots {
  std::int64_t gap = 0;
  std::int64_t bottomMargin = 0;
  double sideMargin = 0;
  double fontSize = 0;
};
CaptionBandDots captionBandDots(double dpi);

// A single code's label in whole dots, as every print format draws it: the symbol
// `symbolWidth` × `symbolHeight` dots with `caption` below it on a label as wide as the wider of
// the two (the caption's width rounded up), the symbol centred across it.
struct CaptionedLabelDots {
  CaptionBox box;  // laid out in dots
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t symbolLeft = 0;
  std::int64_t captionTop = 0;  // the first line's box's top
  // The left of the caption block: centred across the label.
  double blockLeft() const { return (static_cast<double>(width) - box.blockWidth) / 2; }
  // Whether the caption, not the symbol, sets the label's width.
  bool widened(std::int64_t symbolWidth) const { return width > symbolWidth; }

  static CaptionedLabelDots of(const LabelCaption& caption, std::int64_t symbolWidth,
                               std::int64_t symbolHeight, double dpi);
};

// How the readout states a caption's part in the label, e.g. "Caption: 3 lines of up to 12
// characters (its least width), widening the label to 18.90 × 31.24 mm (224 × 369 px)".
std::string captionSizeText(const CaptionedLabelDots& label, std::int64_t symbolWidth,
                            double dpi);

}  // namespace kelm
