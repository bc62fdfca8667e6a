// A 1-bit raster as a ZPL graphic field carries it: rows of whole bytes, the leftmost dot in the
// highest bit, a set bit printing black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm::zpl {

struct MonoBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // height rows of bytesPerRow() bytes

  // A white width × height bitmap.
  static MonoBitmap blank(int width, int height) {
    MonoBitmap bitmap{width, height, {}};
    bitmap.bytes.assign(static_cast<std::size_t>(bitmap.bytesPerRow()) *
                            static_cast<std::size_t>(height),
                        0);
    return bitmap;
  }

  int bytesPerRow() const { return (width + 7) / 8; }
  std::uint8_t* row(int y) {
    return bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow());
  }
  const std::uint8_t* row(int y) const {
    return bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bytesPerRow());
  }
  bool black(int x, int y) const { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }
  void setBlack(int x, int y) { row(y)[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8)); }

  bool operator==(const MonoBitmap&) const = default;
};

}  // namespace kelm::zpl
