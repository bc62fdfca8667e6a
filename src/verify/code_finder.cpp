#define ZX_USE_UTF8 1
#include "verify/code_finder.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>

#include "verify/in_parallel.h"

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

struct Decoded {
  ZXing::Results results;
  std::vector<bool> turned;  // read from the crop turned a quarter
};

GrayImage turnedQuarter(const GrayImage& crop) {
  GrayImage quarter(crop.height, crop.width);
  for (int y = 0; y < crop.height; ++y) {
    for (int x = 0; x < crop.width; ++x) quarter.at(crop.height - 1 - y, x) = crop.at(x, y);
  }
  return quarter;
}

// Whites out a found linear code, so the next read finds another: zxing-cpp places it on the
// rows it read, so the whole height of its columns goes.
void whiteOut(GrayImage& image, const ZXing::Position& position) {
  int left = image.width, right = 0;
  for (const auto& p : position) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  const int margin = std::max(4, (right - left) / 20);
  for (int y = 0; y < image.height; ++y) {
    for (int x = std::max(0, left - margin); x < std::min(image.width, right + margin + 1); ++x) {
      image.at(x, y) = 255;
    }
  }
}

// Matrix codes are read all at once; linear codes one at a time, each whited out before the next
// (zxing-cpp 1.4 asserts when it merges several linear results of one image), lying and then
// turned a quarter.
Decoded decodeIsland(const GrayImage& crop, ZXing::DecodeHints hints) {
  Decoded out;
  const ZXing::ImageView view(crop.pixels.data(), crop.width, crop.height, ZXing::ImageFormat::Lum);
  const auto anyValid = [&] {
    return std::any_of(out.results.begin(), out.results.end(), [](const ZXing::Result& r) { return r.isValid(); });
  };
  // A clean print reads at the first, quick try; tryHarder's slower searches are for the rest.
  for (const bool harder : {false, true}) {
    if (harder && anyValid()) break;
    out = {};
    hints.setTryHarder(harder);
    hints.setFormats(kKelmFormats & ZXing::BarcodeFormat::MatrixCodes).setMaxNumberOfSymbols(16);
    for (ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
      out.results.push_back(std::move(r));
      out.turned.push_back(false);
    }
    hints.setFormats(kKelmFormats & ZXing::BarcodeFormat::LinearCodes).setMaxNumberOfSymbols(1);
    const bool matrixFound = anyValid();
    for (const bool turn : {false, true}) {
      GrayImage image = turn ? turnedQuarter(crop) : crop;
      bool linearFound = false;
      for (int attempt = 0; attempt < 4; ++attempt) {
        const ZXing::ImageView linearView(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
        ZXing::Result r = ZXing::ReadBarcode(linearView, hints);
        if (r.format() == ZXing::BarcodeFormat::None) break;
        // The same code read again where the white-out missed part of it is the same code.
        if (std::any_of(out.results.begin(), out.results.end(), [&](const ZXing::Result& seen) {
              return seen.format() == r.format() && seen.bytes() == r.bytes();
            })) {
          break;
        }
        const bool valid = r.isValid();
        linearFound = linearFound || valid;
        whiteOut(image, r.position());
        out.results.push_back(std::move(r));
        out.turned.push_back(turn);
        if (!valid) break;
      }
      // A matrix symbol's island has no turned linear code to look for.
      if (linearFound || matrixFound) break;
    }
  }
  return out;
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
  return page.empty() ? std::vector<FoundCode>{} : findCodes(page, darkLightThreshold(page));
}

std::vector<FoundCode> findCodes(const GrayImage& page, int threshold) {
  std::vector<FoundCode> found;
  if (page.empty()) return found;
  const auto hints = ZXing::DecodeHints()
                         .setFormats(kKelmFormats)
                         .setTryHarder(true)
                         // zxing-cpp 1.4 asserts when its rotated pass finds a linear code
                         // again; rotated codes get a pass of their own below.
                         .setTryRotate(false)
                         .setReturnErrors(true)
                         // The crops are small; zxing-cpp's image pyramid would only cost time.
                         .setTryDownscale(false)
                         .setMaxNumberOfSymbols(16);
  const std::vector<Island> islands = islandsOf(page, threshold);
  std::vector<std::vector<FoundCode>> perIsland(islands.size());
  inParallel(islands.size(), [&](std::size_t index) {
    const Island& island = islands[index];
    std::vector<FoundCode>& found = perIsland[index];
    const int width = island.right - island.left;
    const int height = island.bottom - island.top;
    if (width < 8 || height < 8) return;
    // The island alone on white, with a margin of a fifth of its size for the decoder's quiet
    // zone; its neighbours' ink stays out.
    // Its levels are stretched to the full range, as a scanner's gain control would, so a print
    // of low contrast still decodes (it is graded from the page, not from the crop).
    const int pad = std::max(16, std::max(width, height) / 5);
    int darkest = 255, lightest = 0;
    for (int y = island.top; y < island.bottom; ++y) {
      for (int x = island.left; x < island.right; ++x) {
        darkest = std::min<int>(darkest, page.at(x, y));
        lightest = std::max<int>(lightest, page.at(x, y));
      }
    }
    const int range = std::max(1, lightest - darkest);
    GrayImage crop(width + 2 * pad, height + 2 * pad);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = &page.pixels[static_cast<std::size_t>(island.top + y) * page.width + island.left];
      for (int x = 0; x < width; ++x) {
        crop.at(pad + x, pad + y) = static_cast<std::uint8_t>(std::clamp((row[x] - darkest) * 255 / range, 0, 255));
      }
    }
    Decoded decoded = decodeIsland(crop, hints);
    const ZXing::Results& results = decoded.results;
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
        // A point (x, y) of the turned crop is (y, height - 1 - x) of the crop.
        const bool turned = decoded.turned[static_cast<std::size_t>(&result - results.data())];
        const double x = turned ? position[i].y : position[i].x;
        const double y = turned ? crop.height - 1 - position[i].x : position[i].y;
        code.corners[i] = {x + 0.5 - pad + island.left, y + 0.5 - pad + island.top};
      }
      // zxing-cpp 1.4 may report one matrix symbol twice.
      const PagePoint centre = code.centre();
      const bool again = std::any_of(found.begin(), found.end(), [&](const FoundCode& other) {
        const PagePoint c = other.centre();
        return other.readable && other.format == code.format && other.bytes == code.bytes &&
               std::hypot(c.x - centre.x, c.y - centre.y) <
                   std::hypot(code.corners[0].x - code.corners[2].x, code.corners[0].y - code.corners[2].y) / 2;
      });
      anyReadable = true;
      if (!again) found.push_back(std::move(code));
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
  });
  // A code whose island was split (a long linear code's bars, say) is read from each part.
  for (std::vector<FoundCode>& codes : perIsland) {
    for (FoundCode& code : codes) {
      const PagePoint centre = code.centre();
      const double reach = std::max(std::hypot(code.corners[0].x - code.corners[2].x, code.corners[0].y - code.corners[2].y),
                                    std::hypot(code.corners[1].x - code.corners[3].x, code.corners[1].y - code.corners[3].y));
      const bool again = code.readable && std::any_of(found.begin(), found.end(), [&](const FoundCode& other) {
        const PagePoint c = other.centre();
        return other.readable && other.format == code.format && other.bytes == code.bytes &&
               std::hypot(c.x - centre.x, c.y - centre.y) < std::max(reach, 1.0);
      });
      if (!again) found.push_back(std::move(code));
    }
  }
  return found;
}

}  // namespace kelm
