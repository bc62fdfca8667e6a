// The human-readable line printed under a code; its tail (a running number) may be bold.
#pragma once

#include <optional>
#include <string>

namespace kelm {

struct LabelCaption {
  std::string plain;
  std::string boldTail;

  // Splits off `boldTail` when it is given, not empty and ends `text`; otherwise all plain.
  static LabelCaption hri(const std::string& text,
                          const std::optional<std::string>& boldTail = std::nullopt);

  std::string text() const { return plain + boldTail; }
  bool isNotEmpty() const { return !plain.empty() || !boldTail.empty(); }
  bool operator==(const LabelCaption&) const = default;
};

}  // namespace kelm
