// Kelm's own prints as pages to verify, and the damage the tests do to them: each damage is
// stated (reflectances, pixels, codewords), so the grade it must earn follows from it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "exports/export_actions.h"
#include "models/app_settings.h"
#include "support/temp_dir.h"
#include "verify/code_finder.h"
#include "verify/image_files.h"
#include "verify/measurement.h"
#include "verify/pdf_pages.h"

namespace kelm::test {

// The PNG the window's "PNG" button writes, read back as a page.
inline GrayImage printOf(const AppSettings& settings) {
  const auto png = ExportActions::pngExport(settings);
  EXPECT_TRUE(png);
  if (!png) return {};
  testing::TempDir dir;
  const auto path = dir / "print.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                              static_cast<std::streamsize>(png->size()));
  return readPngImage(path.string());
}

// The sheet PDF of a serialized design, each page rendered at `dpi`.
inline std::vector<GrayImage> sheetOf(const AppSettings& settings, double dpi) {
  testing::TempDir dir;
  const auto path = dir / "sheet.pdf";
  EXPECT_TRUE(ExportActions::exportBatchPdfTo(settings, path));
  std::vector<GrayImage> pages;
  forEachPdfPage(path.string(), dpi, [&](int, GrayImage&& page) { pages.push_back(std::move(page)); });
  return pages;
}

// Black printed at reflectance `dark`, white paper at `light` (0–255 each).
inline GrayImage withReflectances(GrayImage image, int dark, int light) {
  for (std::uint8_t& v : image.pixels) v = static_cast<std::uint8_t>(dark + (light - dark) * v / 255);
  return image;
}

// Every dark region grown (positive) or shrunk (negative) by `pixels` on each side.
inline GrayImage grown(const GrayImage& image, int pixels) {
  GrayImage out = image;
  const bool grow = pixels > 0;
  const int r = std::abs(pixels);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      bool any = false;
      for (int dy = -r; dy <= r && !any; ++dy) {
        for (int dx = -r; dx <= r && !any; ++dx) {
          const int nx = std::clamp(x + dx, 0, image.width - 1);
          const int ny = std::clamp(y + dy, 0, image.height - 1);
          any = grow ? image.at(nx, ny) < 128 : image.at(nx, ny) >= 128;
        }
      }
      out.at(x, y) = grow ? (any ? 0 : 255) : (any ? 255 : 0);
    }
  }
  return out;
}

// A box blur `radius` pixels each way.
inline GrayImage blurred(const GrayImage& image, int radius) {
  GrayImage out = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      int sum = 0, n = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          sum += image.at(std::clamp(x + dx, 0, image.width - 1), std::clamp(y + dy, 0, image.height - 1));
          ++n;
        }
      }
      out.at(x, y) = static_cast<std::uint8_t>(sum / n);
    }
  }
  return out;
}

// Resampled through an affine map: `scaleX` wide and turned `degrees` about the centre, on
// white paper twice as large as needed.
inline GrayImage transformed(const GrayImage& image, double scaleX, double degrees) {
  const double a = degrees * M_PI / 180;
  GrayImage out(static_cast<int>(image.width * scaleX * 1.5) + 40, static_cast<int>(image.height * 1.5) + 40);
  out.dpi = image.dpi;
  const double cx = image.width / 2.0, cy = image.height / 2.0;
  const double ox = out.width / 2.0, oy = out.height / 2.0;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
      const double rx = (std::cos(a) * dx + std::sin(a) * dy) / scaleX;
      const double ry = -std::sin(a) * dx + std::cos(a) * dy;
      out.at(x, y) = static_cast<std::uint8_t>(std::lround(image.sample(rx + cx, ry + cy)));
    }
  }
  return out;
}

// Deterministic noise of ±`amplitude` grey levels.
inline GrayImage noisy(GrayImage image, int amplitude) {
  std::uint32_t state = 12345;
  for (std::uint8_t& v : image.pixels) {
    state = state * 1664525u + 1013904223u;
    const int noise = static_cast<int>((state >> 16) % (2 * amplitude + 1)) - amplitude;
    v = static_cast<std::uint8_t>(std::clamp(v + noise, 0, 255));
  }
  return image;
}

inline void fill(GrayImage& image, double left, double top, double right, double bottom, std::uint8_t value) {
  for (int y = std::max(0, int(top)); y < std::min(image.height, int(bottom)); ++y) {
    for (int x = std::max(0, int(left)); x < std::min(image.width, int(right)); ++x) image.at(x, y) = value;
  }
}

// The code's box with a margin of `margin` pixels.
struct Box {
  double left, top, right, bottom;
};
inline Box boxOf(const FoundCode& code, double margin) {
  Box b{1e9, 1e9, -1e9, -1e9};
  for (const PagePoint& p : code.corners) {
    b.left = std::min(b.left, p.x - margin);
    b.top = std::min(b.top, p.y - margin);
    b.right = std::max(b.right, p.x + margin);
    b.bottom = std::max(b.bottom, p.y + margin);
  }
  return b;
}

// Copies the pixels of `box` so their top left lands at (x, y).
inline void copyBox(GrayImage& image, const GrayImage& from, Box box, int x, int y) {
  for (int dy = 0; dy < int(box.bottom - box.top); ++dy) {
    for (int dx = 0; dx < int(box.right - box.left); ++dx) {
      const int sx = int(box.left) + dx, sy = int(box.top) + dy;
      if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
      if (x + dx < 0 || y + dy < 0 || x + dx >= image.width || y + dy >= image.height) continue;
      image.at(x + dx, y + dy) = from.at(sx, sy);
    }
  }
}

}  // namespace kelm::test
