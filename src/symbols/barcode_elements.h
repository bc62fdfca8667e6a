// What an encoder lays out in a box: bars (and spaces) and human-readable text.
// Coordinates are in the caller's units, origin top left, y downwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum class TextAlign { left, center, right };

struct BarElement {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool black = false;  // false for a space (1D) or a light run (2D)
  bool operator==(const BarElement&) const = default;
};

struct TextElement {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  std::string text;
  TextAlign align = TextAlign::center;
  bool operator==(const TextElement&) const = default;
};

// Asks a 1D encoder for its human-readable line: font height and the gap above it.
struct TextRequest {
  double fontHeight = 0;
  double padding = 0;
  // Room beside EAN-13 and UPC-A bars for their outer digits; the font height when not given.
  std::optional<double> digitMargin;
};

struct BarcodeLayout {
  std::vector<BarElement> bars;  // in drawing order: 1D left to right, 2D row by row
  std::vector<TextElement> texts;
  int moduleCount = 0;  // symbol width in modules (the side for 2D), no quiet zone
};

}  // namespace kelm
