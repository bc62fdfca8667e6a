#include "formats/zpl/zpl_label.h"

#include <array>
#include <cmath>

#include "formats/zpl/zpl_error.h"
#include "models/number_format.h"

namespace kelm::zpl {
namespace {

struct Resolution {
  double dpi;
  int dotsPerMm;
};
// Each resolution as printers are sold (152, 203, 300, 600 DPI) and as the dots per millimetre
// give it exactly.
constexpr std::array<Resolution, 6> kResolutions{{{152.0, 6},
                                                  {152.4, 6},
                                                  {203.0, 8},
                                                  {203.2, 8},
                                                  {300.0, 12},
                                                  {600.0, 24}}};

}  // namespace

int dotsPerMm(double dpi) {
  for (const Resolution& r : kResolutions) {
    if (std::abs(dpi - r.dpi) < 1e-9) return r.dotsPerMm;
  }
  throw ZplError("a ZPL printer prints at 152, 203.2, 300 or 600 DPI (6, 8, 12 or 24 dots/mm); " +
                 (std::isfinite(dpi) ? fixedDecimal(dpi, dpi == std::floor(dpi) ? 0 : 2)
                                     : std::string("that")) +
                 " DPI is none of them");
}

void checkLabelSize(std::int64_t width, std::int64_t height) {
  if (width > kMaxLabelDots) {
    throw ZplError("the label is " + std::to_string(width) +
                   " dots wide; a ZPL label (^PW) is at most 32000 dots wide");
  }
  if (height > kMaxLabelDots) {
    throw ZplError("the label is " + std::to_string(height) +
                   " dots long; a ZPL label (^LL) is at most 32000 dots long");
  }
  if (width < 1 || height < 1) throw ZplError("the label has no size in dots");
}

std::string labelStart(std::int64_t width, std::int64_t height) {
  checkLabelSize(width, height);
  return "^XA^PW" + std::to_string(width) + "^LL" + std::to_string(height) + "^LH0,0^CI28\n";
}

std::string labelEnd() {
  return "^XZ\n";
}

}  // namespace kelm::zpl
