// Paper sizes as CUPS names them over IPP: PWG self-describing media names, whose last part is
// the size ("iso_a4_210x297mm", "na_letter_8.5x11in", "custom_min_25.4x25.4mm").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm::printing {

struct PaperSize {
  double widthMm = 0;
  double heightMm = 0;
};

// The size a PWG media name states, or none when it states none.
std::optional<PaperSize> pwgSize(std::string_view name);

// The page sizes a driver takes besides its named ones: from `min` to `max` in each direction.
struct CustomRange {
  PaperSize min;
  PaperSize max;

  bool holds(const PaperSize& page) const;
  // "25.4–355.6 × 25.4–5080 mm"
  std::string text() const;
};

// The custom range among a queue's media-supported names (custom_min_… and custom_max_…), or
// none when the driver takes no custom size.
std::optional<CustomRange> customRangeOf(const std::vector<std::string>& mediaSupported);

}  // namespace kelm::printing
