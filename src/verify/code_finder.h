// Every code on a page: the page is split into islands of ink (a code with its bars or modules,
// its human-readable line or caption), each island is decoded on its own with zxing-cpp, and an
// island that looks like a code but does not decode is reported as unreadable where it lies.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "models/symbology.h"
#include "verify/gray_image.h"

namespace kelm {

struct PagePoint {
  double x = 0;
  double y = 0;
};

struct FoundCode {
  bool readable = false;
  std::optional<Symbology> symbology;  // the Kelm symbology zxing-cpp read (Code 128 for GS1-128)
  std::string format;                  // "QR Code", "Data Matrix", "Code 128", …
  std::string aim;                     // AIM symbology identifier, "]Q3"
  std::string bytes;                   // the content as the symbol carries it (GS1: GS separators)
  std::string text;                    // as UTF-8, ECI applied
  bool gs1 = false;                    // carries GS1 data (FNC1 in first position)
  std::string ecLevel;
  // The symbol's corners in page pixels: top left, top right, bottom right, bottom left as read.
  std::array<PagePoint, 4> corners{};
  std::string problem;  // why an unreadable island did not decode

  PagePoint centre() const;
};

// Islands are a millimetre's tiles at the page's resolution (300 DPI when it is unknown); they are
// decoded on every core.
std::vector<FoundCode> findCodes(const GrayImage& page);
// The same with the page's dark/light threshold already known.
std::vector<FoundCode> findCodes(const GrayImage& page, int threshold);

// The threshold between dark and light that separates the page's two populations best (Otsu).
int darkLightThreshold(const GrayImage& image);

}  // namespace kelm
