/*
 * Implements box arithmetic and the band's painting. Each painting call moves its input by the
 * origin from setOrigin and cuts it to the limit set by reset or setClip. It then widens the inked
 * box by what remains and ORs bits into rows found through mutableRow, which counts from the
 * band's top. Only stamp can also clear bits. A band must be reset before it is painted, because
 * reset sets the rows that the limit and mutableRow rely on.
 */
#include "render/dots/dot_band.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelm {

// Boxes that do not overlap give an inverted box, which isEmpty reports as empty.
DotRect DotRect::intersected(const DotRect& other) const {
  return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
          std::min(bottom, other.bottom)};
}

DotRect DotRect::united(const DotRect& other) const {
  // Empty boxes are skipped, so the default all-zero inked box never drags a union out to (0, 0).
  if (other.isEmpty()) return *this;
  if (isEmpty()) return other;
  return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
          std::max(bottom, other.bottom)};
}

DotRect DotRect::covering(double left, double top, double right, double bottom) {
  // A dot is covered when its centre is: edges round to the nearest dot boundary, halves up.
  const auto edge = [](double v) {
    // Example: an edge at 2.5 becomes 3, so dot 2, whose centre is 2.5, is outside on the left and
    // inside on the right. The clamp keeps the cast to int defined for huge or infinite edges.
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -1.0e9, 1.0e9));
  };
  return {edge(left), edge(top), edge(right), edge(bottom)};
}

// Rows round up to whole bytes: a width of 10 takes 2 bytes, and the last 6 bits are padding.
// Storage is sized once for capacityRows, and reset never grows it.
DotBand::DotBand(int width, int capacityRows)
    : width_(width),
      bytesPerRow_((width + 7) / 8),
      capacity_(capacityRows),
      bytes_(static_cast<std::size_t>(bytesPerRow_) * static_cast<std::size_t>(capacityRows)) {}

void DotBand::reset(int top, int rows) {
  top_ = top;
  // A request for more rows than the capacity is cut to the capacity, so the band then holds fewer
  // rows than were asked for.
  rows_ = std::min(rows, capacity_);
  originX_ = 0;
  originY_ = 0;
  limit_ = area();
  inked_ = {};
  // Only the rows in use are cleared; nothing reads bytes past them.
  std::memset(bytes_.data(), 0, static_cast<std::size_t>(bytesPerRow_) * rows_);
}

void DotBand::setClip(const std::optional<DotRect>& clip) {
  limit_ = clip ? area().intersected(*clip) : area();
}

void DotBand::fill(const DotRect& box) {
  // The box is moved by the origin before it is cut, so steps can draw in their own coordinates.
  const DotRect cut = box.translated(originX_, originY_).intersected(limit_);
  if (cut.isEmpty()) return;
  inked_ = inked_.united(cut);
  // The same bytes and edge masks on every row of the box.
  const int first = cut.left >> 3;
  // Example: a cut from dot 3 to dot 13 gives first 0, last 1, head 0x1F (dots 3 to 7) and tail
  // 0xF8 (dots 8 to 12).
  const int last = (cut.right - 1) >> 3;
  auto head = static_cast<std::uint8_t>(0xFFu >> (cut.left & 7));
  const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - ((cut.right - 1) & 7)));
  // When both edges fall in one byte, both masks apply. For dots 2 to 5, 0x3F & 0xF8 = 0x38, which
  // covers dots 2, 3 and 4.
  if (first == last) head &= tail;
  for (int y = cut.top; y < cut.bottom; ++y) {
    std::uint8_t* row = mutableRow(y);
    row[first] |= head;
    if (first == last) continue;
    // Bytes strictly between the two edge bytes are whole, so they are set directly.
    if (last > first + 1)
      std::memset(row + first + 1, 0xFF, static_cast<std::size_t>(last - first - 1));
    row[last] |= tail;
  }
}

void DotBand::fillSpans(const std::vector<std::pair<int, int>>& spans, int top, int bottom) {
  // The rows are cut to the limit once for every span, after the origin shift.
  const int firstRow = std::max(top + originY_, limit_.top);
  const int endRow = std::min(bottom + originY_, limit_.bottom);
  if (firstRow >= endRow || spans.empty()) return;
  // left starts at the limit's right and right at its left. If every span lies outside the limit,
  // left stays at or beyond right and the call returns below.
  int left = limit_.right;
  int right = limit_.left;
  for (const auto& [from, to] : spans) {
    left = std::min(left, std::max(from + originX_, limit_.left));
    right = std::max(right, std::min(to + originX_, limit_.right));
  }
  if (left >= right) return;
  const int firstByte = left >> 3;
  // The pattern covers only the bytes from the first touched dot to the last. For spans from dot 5
  // to dot 20, that is bytes 0 to 2, so byteCount is 3.
  const int byteCount = ((right - 1) >> 3) - firstByte + 1;
  // pattern_ is reused from the last call, so assign both resizes it and zeroes it.
  pattern_.assign(static_cast<std::size_t>(byteCount), 0);
  for (const auto& [from, to] : spans) {
    const int x0 = std::max(from + originX_, limit_.left);
    const int x1 = std::min(to + originX_, limit_.right);
    for (int x = x0; x < x1;) {
      // Whole bytes at once where the span covers them.
      if ((x & 7) == 0 && x + 8 <= x1) {
        pattern_[static_cast<std::size_t>((x >> 3) - firstByte)] = 0xFF;
        x += 8;
        continue;
      }
      pattern_[static_cast<std::size_t>((x >> 3) - firstByte)] |=
          static_cast<std::uint8_t>(0x80u >> (x & 7));
      ++x;
    }
  }
  // The inked box spans from the leftmost span to the rightmost one, including any gaps between
  // them.
  inked_ = inked_.united(DotRect{left, firstRow, right, endRow});
  for (int y = firstRow; y < endRow; ++y) {
    std::uint8_t* row = mutableRow(y) + firstByte;
    // The pattern is ORed in, so ink already on the row survives.
    for (int i = 0; i < byteCount; ++i) row[i] |= pattern_[static_cast<std::size_t>(i)];
  }
}

void DotBand::blit(const std::uint8_t* bits, int pitch, int width, int height, int x, int y) {
  const DotRect at = DotRect{x, y, x + width, y + height}.translated(originX_, originY_);
  const DotRect cut = at.intersected(limit_);
  if (cut.isEmpty()) return;
  inked_ = inked_.united(cut);
  // The fast path needs the bitmap uncut on the left and right. A cut at the top or bottom only
  // changes which source rows are read. at.left >= 0 keeps the byte index and shift non-negative.
  const bool wholeRows = cut.left == at.left && cut.right == at.right && at.left >= 0;
  for (int row = cut.top; row < cut.bottom; ++row) {
    // Source rows are counted from the uncut top, so a bitmap cut at the top starts at its
    // matching row.
    const std::uint8_t* source = bits + static_cast<std::ptrdiff_t>(row - at.top) * pitch;
    std::uint8_t* target = mutableRow(row);
    if (wholeRows) {
      // Byte by byte, shifted into place: the glyph's padding bits are clear.
      const int shift = at.left & 7;
      std::uint8_t* out = target + (at.left >> 3);
      const int bytes = (width + 7) / 8;
      const int lastByte = (at.right - 1) >> 3;
      for (int i = 0; i < bytes; ++i) {
        const std::uint8_t b = source[i];
        if (b == 0) continue;
        out[i] |= static_cast<std::uint8_t>(b >> shift);
        // The spill into the next byte is written only while that byte still holds dots of the
        // bitmap. Because cut.right equals at.right and stays within the width, it never writes
        // past the row.
        if (shift != 0 && (at.left >> 3) + i + 1 <= lastByte)
          out[i + 1] |= static_cast<std::uint8_t>(b << (8 - shift));
      }
      continue;
    }
    // Dot by dot, reading each source bit at its offset from the uncut left.
    for (int dot = cut.left; dot < cut.right; ++dot) {
      const int i = dot - at.left;
      if ((source[i >> 3] >> (7 - (i & 7))) & 1)
        target[dot >> 3] |= static_cast<std::uint8_t>(0x80u >> (dot & 7));
    }
  }
}

void DotBand::stamp(const std::uint8_t* whiten, const std::uint8_t* ink, int pitch, int width,
                    int height, int x, int y) {
  const DotRect at = DotRect{x, y, x + width, y + height}.translated(originX_, originY_);
  const DotRect cut = at.intersected(limit_);
  if (cut.isEmpty()) return;
  DotRect inked;
  for (int row = cut.top; row < cut.bottom; ++row) {
    // The byte offset is computed in size_t, so a large pitch times height does not overflow int.
    const std::size_t line = static_cast<std::size_t>(row - at.top) * static_cast<std::size_t>(pitch);
    std::uint8_t* target = mutableRow(row);
    for (int dot = cut.left; dot < cut.right; ++dot) {
      const int i = dot - at.left;
      const auto mask = static_cast<std::uint8_t>(0x80u >> (i & 7));
      const auto bit = static_cast<std::uint8_t>(0x80u >> (dot & 7));
      const std::size_t byte = line + static_cast<std::size_t>(i >> 3);
      // Whiten runs before ink for each dot, so a dot set in both masks ends black.
      if (whiten[byte] & mask) target[dot >> 3] &= static_cast<std::uint8_t>(~bit);
      if (ink[byte] & mask) {
        target[dot >> 3] |= bit;
        // Only black dots widen the local box, which is merged into the band's once at the end.
        // Dots that are whitened never shrink the inked box.
        inked = inked.united({dot, row, dot + 1, row + 1});
      }
    }
  }
  inked_ = inked_.united(inked);
}

}  // namespace kelm
