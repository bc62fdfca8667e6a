// Reads a module matrix back with zxing-cpp, as a scanner would read it printed: no Qt, a light
// quiet zone of four modules and a few pixels a module.
#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "symbols/module_matrix.h"

namespace kelm::testing {

struct ModuleScan {
  bool valid = false;
  std::string text;
  std::string bytes;  // the raw content: GS1 data with GS (0x1D) between fields, no FNC1 first
  std::string symbologyIdentifier;
  std::string ecLevel;
};

inline ModuleScan scanModules(const ModuleMatrix& modules, ZXing::BarcodeFormat format) {
  constexpr int kQuiet = 4;
  constexpr int kPixels = 3;
  const int width = (modules.columns + 2 * kQuiet) * kPixels;
  const int height = (modules.rows + 2 * kQuiet) * kPixels;
  std::vector<std::uint8_t> luminance(static_cast<std::size_t>(width) * height, 255);
  for (int row = 0; row < modules.rows; ++row) {
    for (int column = 0; column < modules.columns; ++column) {
      if (!modules.at(row, column)) continue;
      for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
          const int py = (row + kQuiet) * kPixels + y;
          const int px = (column + kQuiet) * kPixels + x;
          luminance[static_cast<std::size_t>(py) * width + px] = 0;
        }
      }
    }
  }
  const ZXing::ImageView view(luminance.data(), width, height, ZXing::ImageFormat::Lum);
  const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format));
  ModuleScan scan;
  scan.valid = result.isValid();
  if (!scan.valid) return scan;
  scan.text = result.text();
  scan.bytes = std::string(result.bytes().begin(), result.bytes().end());
  scan.symbologyIdentifier = result.symbologyIdentifier();
  scan.ecLevel = result.ecLevel();
  return scan;
}

}  // namespace kelm::testing
