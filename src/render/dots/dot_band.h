// Rows of a 1-bit raster, a band at a time, as a printer holds its dots: each row whole bytes, the
// leftmost dot in the highest bit, a set bit black. What a bi-level export paints into; fills snap
// to whole dots the way an aliased rasteriser does (a dot is inked when its centre is covered).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelm {

// A box of whole dots, right and bottom excluded.
struct DotRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool isEmpty() const { return right <= left || bottom <= top; }
  DotRect intersected(const DotRect& other) const;
  DotRect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool intersects(const DotRect& other) const { return !intersected(other).isEmpty(); }
  // The smallest box holding both (an empty box adds nothing).
  DotRect united(const DotRect& other) const;
  // The dots whose centres lie inside left..right × top..bottom given in fractional dots; a centre
  // exactly on an edge is inside at the right and bottom, outside at the left and top (edges
  // round halves up).
  static DotRect covering(double left, double top, double right, double bottom);
  bool operator==(const DotRect&) const = default;
};

class DotBand {
 public:
  DotBand(int width, int capacityRows);

  int width() const { return width_; }
  int top() const { return top_; }
  int rows() const { return rows_; }
  int bytesPerRow() const { return bytesPerRow_; }
  // The canvas rows [top, top + rows) this band holds.
  DotRect area() const { return {0, top_, width_, top_ + rows_}; }

  // Makes the band hold canvas rows [top, top + rows), all white, with no offset or clip.
  void reset(int top, int rows);
  // What the next fills and blits are cut to (in canvas dots), and where their origin lies.
  void setClip(const std::optional<DotRect>& clip);
  void setOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  int originX() const { return originX_; }
  int originY() const { return originY_; }
  // What a step may skip everything outside of, in the step's own coordinates (origin removed).
  DotRect visible() const { return limit_.translated(-originX_, -originY_); }

  // Inks `box`, given relative to the origin.
  void fill(const DotRect& box);
  // Inks the same spans [first, second) on every row of [top, bottom), relative to the origin:
  // the row's pattern is built once and laid on each row (bars a module or a bar high).
  void fillSpans(const std::vector<std::pair<int, int>>& spans, int top, int bottom);
  // Inks the set bits of a 1-bit bitmap (rows of `pitch` bytes, leftmost dot in the high bit)
  // with its top left at (x, y) relative to the origin.
  void blit(const std::uint8_t* bits, int pitch, int width, int height, int x, int y);

  // Sets a width × height area with its top left at (x, y), relative to the origin, from two
  // 1-bit bitmaps of `pitch` bytes a row: dots set in `whiten` turn white, then dots set in
  // `ink` turn black (a logo's dead space cleared and its image drawn in one pass).
  void stamp(const std::uint8_t* whiten, const std::uint8_t* ink, int pitch, int width, int height,
             int x, int y);

  // A box holding every dot inked since the band was reset (empty when none), in canvas dots.
  const DotRect& inked() const { return inked_; }

  // Row y of the canvas (top ≤ y < top + rows).
  const std::uint8_t* row(int y) const {
    return bytes_.data() + static_cast<std::size_t>(y - top_) * bytesPerRow_;
  }

 private:
  std::uint8_t* mutableRow(int y) {
    return bytes_.data() + static_cast<std::size_t>(y - top_) * bytesPerRow_;
  }

  int width_;
  int bytesPerRow_;
  int capacity_;
  int top_ = 0;
  int rows_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  DotRect limit_;  // the band's rows cut to the clip
  DotRect inked_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> pattern_;  // fillSpans' row, kept for the next call
};

}  // namespace kelm
