/*
 * Reads paper sizes out of PWG media names and the custom range a driver states. pwgSize takes the
 * part after the last underscore, strips its mm or in unit and splits width from height at the x.
 * customRangeOf applies it to the custom_min_ and custom_max_ names, and CustomRange compares
 * sizes with a hundredth-millimetre slack.
 */
#include "printing/pwg_media.h"

#include <charconv>

#include "models/number_format.h"

namespace kelm::printing {
namespace {

std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // !(value > 0) also rejects NaN, so zero, negative and non-numeric sizes all count as stating
  // none.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

// Sizes are compared to a hundredth of a millimetre: the names round what the driver states.
constexpr double kSlackMm = 0.01;

}  // namespace

std::optional<PaperSize> pwgSize(std::string_view name) {
  const std::size_t last = name.rfind('_');
  std::string_view size = last == std::string_view::npos ? name : name.substr(last + 1);
  double perUnit = 0;
  if (size.ends_with("mm")) {
    perUnit = 1.0;
  } else if (size.ends_with("in")) {
    perUnit = 25.4;
  } else {
    return std::nullopt;
  }
  // For na_letter_8.5x11in the size is "8.5x11": 8.5 by 11 inches, which times 25.4 gives 215.9 by
  // 279.4 mm.
  size.remove_suffix(2);
  const std::size_t x = size.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = number(size.substr(0, x));
  const auto height = number(size.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PaperSize{*width * perUnit, *height * perUnit};
}

bool CustomRange::holds(const PaperSize& page) const {
  return page.widthMm >= min.widthMm - kSlackMm && page.widthMm <= max.widthMm + kSlackMm &&
         page.heightMm >= min.heightMm - kSlackMm && page.heightMm <= max.heightMm + kSlackMm;
}

std::string CustomRange::text() const {
  const auto mm = [](double value) {
    // Trailing zeros and a bare point are stripped, so 25.40 becomes 25.4 and 5080.00 becomes
    // 5080.
    std::string text = fixedDecimal(value, 2);
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text;
  };
  return mm(min.widthMm) + "–" + mm(max.widthMm) + " × " + mm(min.heightMm) + "–" +
         mm(max.heightMm) + " mm";
}

std::optional<CustomRange> customRangeOf(const std::vector<std::string>& mediaSupported) {
  std::optional<PaperSize> min;
  std::optional<PaperSize> max;
  for (const std::string& name : mediaSupported) {
    // A later name of the same kind replaces an earlier one; a range needs both ends.
    if (name.starts_with("custom_min_")) min = pwgSize(name);
    if (name.starts_with("custom_max_")) max = pwgSize(name);
  }
  if (!min || !max) return std::nullopt;
  return CustomRange{*min, *max};
}

}  // namespace kelm::printing
