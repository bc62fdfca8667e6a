// One page to verify: 8-bit reflectance samples (0 black, 255 white), row by row, and the
// resolution it was captured or rendered at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height, top row first
  double dpi = 0.0;                  // 0 when the file does not say and none was given

  GrayImage() = default;
  GrayImage(int w, int h, std::uint8_t fill = 255)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint8_t& at(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // Reflectance at a point between samples, bilinearly; outside the image, the nearest edge's.
  double sample(double x, double y) const;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Where a page came from: the file and, for PDFs and ZPL, the page or label within it (from 1).
struct PageSource {
  std::string file;
  int page = 1;
};

}  // namespace kelm
