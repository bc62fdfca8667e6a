/*
 * Checks the packed one-bit DotBand against a plain bool-per-dot Model after random span fills,
 * box fills and glyph blits, each under a random clip and origin, and checks DotRect::covering's
 * rounding. Model::set applies the same limit the band should apply (its rows cut by the clip), so
 * the two must agree dot for dot. sameDots reads the band's bytes leftmost-dot-first to compare
 * them. Each round also checks that the band's inked box encloses every inked model dot.
 */
#include "render/dots/dot_band.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace kelm {
namespace {

// One bool a dot: what the packed band must hold after the same fills and blits.
struct Model {
  // Dots per row; the model has no left offset, so x runs from 0 to width.
  int width;
  // The band's first row in absolute coordinates; dots are indexed from here, row-major.
  int top;
  int rows;
  std::vector<bool> dots;

  void set(int x, int y, const DotRect& limit) {
    // Dots outside the limit are dropped, as clipping drops them, so the index below never leaves
    // the vector.
    if (x < limit.left || x >= limit.right || y < limit.top || y >= limit.bottom) return;
    dots[static_cast<std::size_t>((y - top) * width + x)] = true;
  }
};

bool sameDots(const DotBand& band, const Model& model) {
  for (int y = model.top; y < model.top + model.rows; ++y)
    for (int x = 0; x < model.width; ++x) {
      // Eight dots a byte, leftmost in the high bit: x = 10 is in byte 1, shifted right by 7 - 2 =
      // 5.
      const bool packed = (band.row(y)[x >> 3] >> (7 - (x & 7))) & 1;
      if (packed != model.dots[static_cast<std::size_t>((y - model.top) * model.width + x)])
        return false;
    }
  return true;
}

// Fills, row patterns and blits at every bit offset, cut by clips, origins and the band's own
// rows, against a dot-by-dot model: the packed spans and shifted bytes must ink exactly the dots
// asked for, and the band's inked box must hold them all.
TEST(DotBand, FillsAndBlitsInkExactlyTheDotsAskedFor) {
  // A fixed seed makes every failure repeat; the round number is traced to find it.
  std::mt19937 random(20261214);
  const auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int width = between(1, 70);
    const int top = between(0, 20);
    const int rows = between(1, 12);
    DotBand band(width, rows);
    // The band covers absolute rows top to top + rows, so draws may start above or below it.
    band.reset(top, rows);
    Model model{width, top, rows, std::vector<bool>(static_cast<std::size_t>(width * rows))};
    for (int step = 0; step < 6; ++step) {
      // The clip is absent half the time; its ranges reach past the band and can yield empty or
      // inverted rectangles.
      std::optional<DotRect> clip;
      if (between(0, 1) == 1)
        clip = DotRect{between(-5, width), between(top - 3, top + rows), between(0, width + 5),
                       between(top, top + rows + 3)};
      band.setClip(clip);
      // The origin shifts every later draw; the model adds it to each dot's coordinates before
      // clipping.
      const int originX = between(-8, 8);
      const int originY = between(-4, 4);
      band.setOrigin(originX, originY);
      // The model's limit: the band's own width and rows, intersected with the clip when there is
      // one.
      const DotRect limit =
          clip ? DotRect{0, top, width, top + rows}.intersected(*clip) : DotRect{0, top, width, top + rows};
      const int operation = between(0, 2);
      if (operation == 2) {
        std::vector<std::pair<int, int>> spans;
        for (int n = between(1, 4); n > 0; --n) {
          const int from = between(-10, width + 5);
          spans.emplace_back(from, from + between(0, 20));
        }
        // Spans may start above the band or run below it; a height of 0 draws nothing.
        const int spanTop = between(top - 5, top + rows + 2);
        const int spanBottom = spanTop + between(0, 8);
        band.fillSpans(spans, spanTop, spanBottom);
        for (int y = spanTop; y < spanBottom; ++y)
          for (const auto& [from, to] : spans)
            for (int x = from; x < to; ++x) model.set(x + originX, y + originY, limit);
      } else if (operation == 0) {
        // Right may fall left of left and bottom above top, so the box can be empty; the model
        // loops then draw nothing.
        const DotRect box{between(-10, width + 5), between(top - 5, top + rows + 2),
                          between(-10, width + 10), between(top - 5, top + rows + 5)};
        band.fill(box);
        for (int y = box.top; y < box.bottom; ++y)
          for (int x = box.left; x < box.right; ++x) model.set(x + originX, y + originY, limit);
      } else {
        const int glyphWidth = between(1, 30);
        const int glyphRows = between(1, 8);
        // Bytes per glyph row, rounded up: a width of 9 needs 2.
        const int pitch = (glyphWidth + 7) / 8;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(pitch * glyphRows));
        for (int y = 0; y < glyphRows; ++y)
          for (int x = 0; x < glyphWidth; ++x)
            if (between(0, 2) == 0) bits[y * pitch + x / 8] |= 0x80 >> (x % 8);
        const int x0 = between(-12, width + 4);
        const int y0 = between(top - 6, top + rows + 2);
        // x0 down to -12 starts glyphs left of the band and at every bit offset, so the shifted
        // bytes must split across band bytes.
        band.blit(bits.data(), pitch, glyphWidth, glyphRows, x0, y0);
        for (int y = 0; y < glyphRows; ++y)
          for (int x = 0; x < glyphWidth; ++x)
            if ((bits[y * pitch + x / 8] >> (7 - x % 8)) & 1)
              model.set(x0 + x + originX, y0 + y + originY, limit);
      }
    }
    ASSERT_TRUE(sameDots(band, model));
    // The inked box may be larger than the ink, but it must hold every dot the model says is
    // inked.
    for (int y = top; y < top + rows; ++y)
      for (int x = 0; x < width; ++x)
        if (model.dots[static_cast<std::size_t>((y - top) * width + x)])
          ASSERT_TRUE(x >= band.inked().left && x < band.inked().right && y >= band.inked().top &&
                      y < band.inked().bottom);
  }
}

// A dot is inked when its centre is covered: edges round to the nearest dot boundary.
TEST(DotRect, CoversTheDotsWhoseCentresItHolds) {
  EXPECT_EQ(DotRect::covering(0.0, 0.0, 4.0, 4.0), (DotRect{0, 0, 4, 4}));
  // A centre exactly on an edge is held at the bottom (3.5 keeps dot 3) but not at the top (0.5
  // drops dot 0); 0.49 keeps dot 0, and 3.51 keeps dot 3.
  EXPECT_EQ(DotRect::covering(0.49, 0.5, 3.51, 3.5), (DotRect{0, 1, 4, 4}));
  // The span from 2.6 to 3.4 holds no centre, since dot 2's is at 2.5 and dot 3's at 3.5.
  EXPECT_TRUE(DotRect::covering(2.6, 0, 3.4, 1).isEmpty());  // no centre inside
}

}  // namespace
}  // namespace kelm
