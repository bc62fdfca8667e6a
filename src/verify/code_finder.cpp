#define ZX_USE_UTF8 1
#include "verify/code_finder.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace kelm {
namespace {

constexpr ZXing::BarcodeFormats kKelmFormats =
    ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::Code128 |
    ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA;

std::optional<Symbology> symbologyOf(ZXing::BarcodeFormat format, bool gs1) {
  switch (format) {
    case ZXing::BarcodeFormat::QRCode:
      return Symbology::qrCode;
    case ZXing::BarcodeFormat::DataMatrix:
      return Symbology::dataMatrix;
    case ZXing::BarcodeFormat::Code128:
      return gs1 ? Symbology::gs1_128 : Symbology::code128;
    case ZXing::BarcodeFormat::Code39:
      return Symbology::code39;
    case ZXing::BarcodeFormat::EAN13:
      return Symbology::ean13;
    case ZXing::BarcodeFormat::UPCA:
      return Symbology::upcA;
    default:
      return std::nullopt;
  }
}

struct Island {
  int left, top, right, bottom;  // in pixels, right and bottom exclusive
  long long ink = 0;             // dark pixels within
};

// Islands of ink: tiles of about a millimetre holding any dark pixel, joined with their
// neighbours one tile away, so a code's bars and spaces (up to four modules of half a
// millimetre) stay one island while codes apart by their quiet zones do not.
std::vector<Island> islandsOf(const GrayImage& page, int threshold) {
  const double dpi = page.dpi > 0 ? page.dpi : 300.0;
  const int tile = std::max(2, static_cast<int>(std::lround(dpi / 25.4)));
  const int cols = (page.width + tile - 1) / tile;
  const int rows = (page.height + tile - 1) / tile;
  std::vector<int> dark(static_cast<std::size_t>(cols) * rows, 0);
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* row = &page.pixels[static_cast<std::size_t>(y) * page.width];
    int* tiles = &dark[static_cast<std::size_t>(y / tile) * cols];
    for (int x = 0; x < page.width; ++x) tiles[x / tile] += row[x] < threshold;
  }
  std::vector<int> label(dark.size(), -1);
  std::vector<Island> islands;
  std::deque<int> queue;
  for (int start = 0; start < static_cast<int>(dark.size()); ++start) {
    if (dark[start] == 0 || label[start] >= 0) continue;
    const int id = static_cast<int>(islands.size());
    Island island{page.width, page.height, 0, 0, 0};
    label[start] = id;
    queue.push_back(start);
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      const int cx = at % cols;
      const int cy = at / cols;
      island.left = std::min(island.left, cx * tile);
      island.top = std::min(island.top, cy * tile);
      island.right = std::max(island.right, std::min(page.width, (cx + 1) * tile));
      island.bottom = std::max(island.bottom, std::min(page.height, (cy + 1) * tile));
      island.ink += dark[at];
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int nx = cx + dx;
          const int ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
          const int n = ny * cols + nx;
          if (dark[n] == 0 || label[n] >= 0) continue;
          label[n] = id;
          queue.push_back(n);
        }
      }
    }
    islands.push_back(island);
  }
  return islands;
}

// An island no decoder read still counts as a code when it is at least 4 mm on each side and
// between a quarter and three quarters ink, as modules and bars are; captions, rulers and text
// are sparser.
bool looksLikeCode(const Island& island, double dpi) {
  const double side = 4.0 / 25.4 * (dpi > 0 ? dpi : 300.0);
  const double width = island.right - island.left;
  const double height = island.bottom - island.top;
  if (width < side || height < side) return false;
  const double share = static_cast<double>(island.ink) / (width * height);
  return share > 0.25 && share < 0.75;
}

}  // namespace

PagePoint FoundCode::centre() const {
  PagePoint c;
  for (const PagePoint& p : corners) {
    c.x += p.x / 4;
    c.y += p.y / 4;
  }
  return c;
}

int darkLightThreshold(const GrayImage& image) {
  std::array<double, 256> histogram{};
  for (std::uint8_t v : image.pixels) histogram[v] += 1;
  const double total = static_cast<double>(image.pixels.size());
  double sum = 0;
  for (int i = 0; i < 256; ++i) sum += i * histogram[i];
  double sumBelow = 0;
  double below = 0;
  double best = -1;
  int threshold = 128;
  for (int t = 0; t < 255; ++t) {
    below += histogram[t];
    sumBelow += t * histogram[t];
    if (below == 0 || below == total) continue;
    const double meanBelow = sumBelow / below;
    const double meanAbove = (sum - sumBelow) / (total - below);
    const double between = below * (total - below) * (meanBelow - meanAbove) * (meanBelow - meanAbove);
    if (between > best) {
      best = between;
      // Halfway between the two populations' means: for a bi-level print, the middle grey.
      threshold = static_cast<int>(std::lround((meanBelow + meanAbove) / 2));
    }
  }
  return threshold;
}

std::vector<FoundCode> findCodes(const GrayImage& page) {
  std::vector<FoundCode> found;
  if (page.empty()) return found;
  const int threshold = darkLightThreshold(page);
  const auto hints = ZXing::DecodeHints()
                         .setFormats(kKelmFormats)
                         .setTryHarder(true)
                         .setTryRotate(true)
                         .setReturnErrors(true)
                         .setMaxNumberOfSymbols(16);
  for (const Island& island : islandsOf(page, threshold)) {
    const int width = island.right - island.left;
    const int height = island.bottom - island.top;
    if (width < 8 || height < 8) continue;
    // The island alone on white, with a margin of a fifth of its size for the decoder's quiet
    // zone; its neighbours' ink stays out.
    const int pad = std::max(16, std::max(width, height) / 5);
    GrayImage crop(width + 2 * pad, height + 2 * pad);
    for (int y = 0; y < height; ++y) {
      std::copy_n(&page.pixels[static_cast<std::size_t>(island.top + y) * page.width + island.left],
                  width, &crop.at(pad, pad + y));
    }
    const ZXing::ImageView view(crop.pixels.data(), crop.width, crop.height, ZXing::ImageFormat::Lum);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    bool anyReadable = false;
    std::string problem;
    for (const ZXing::Result& result : results) {
      if (!result.isValid()) {
        problem = ZXing::ToString(result.error());
        continue;
      }
      FoundCode code;
      code.readable = true;
      code.gs1 = result.contentType() == ZXing::ContentType::GS1;
      code.symbology = symbologyOf(result.format(), code.gs1);
      code.format = ZXing::ToString(result.format());
      code.aim = result.symbologyIdentifier();
      code.bytes.assign(result.bytes().begin(), result.bytes().end());
      code.text = result.text();
      code.ecLevel = result.ecLevel();
      const auto& position = result.position();
      for (int i = 0; i < 4; ++i) {
        code.corners[i] = {position[i].x + 0.5 - pad + island.left,
                           position[i].y + 0.5 - pad + island.top};
      }
      found.push_back(std::move(code));
      anyReadable = true;
    }
    if (!anyReadable && looksLikeCode(island, page.dpi)) {
      FoundCode code;
      code.problem = problem.empty() ? "no symbol could be decoded here" : problem;
      code.corners = {PagePoint{double(island.left), double(island.top)},
                      PagePoint{double(island.right), double(island.top)},
                      PagePoint{double(island.right), double(island.bottom)},
                      PagePoint{double(island.left), double(island.bottom)}};
      found.push_back(std::move(code));
    }
  }
  return found;
}

}  // namespace kelm
