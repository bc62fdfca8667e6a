// How large a symbol prints: whole printer dots first, millimetres derived from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

struct PhysicalSize {
  double widthMm = 0.0;
  double heightMm = 0.0;
  std::int64_t widthPx = 0;
  std::int64_t heightPx = 0;
  double dpi = 0.0;

  // A size of whole dots; millimetres follow as dots ÷ dpi × 25.4.
  static PhysicalSize fromDots(std::int64_t widthPx, std::int64_t heightPx, double dpi);
  static PhysicalSize fromModules(std::int64_t widthModules, std::int64_t heightModules,
                                  std::int64_t dotsPerModule, double dpi);

  double widthInch() const { return widthMm / 25.4; }
  double heightInch() const { return heightMm / 25.4; }
  // "18.80 × 18.80 mm"
  std::string mm() const;
  // "0.740 × 0.740 in"
  std::string inch() const;
  // "222 × 222 px"
  std::string px() const;

  bool operator==(const PhysicalSize&) const = default;
};

struct LogoBudget {
  double coverage = 0.0;   // logo area ÷ symbol area (quiet zone excluded)
  double allowed = 0.0;    // the coverage of the largest logo that leaves the symbol readable
  double maxSafeMm = 0.0;  // that logo's side, whose coverage equals `allowed`; 0 for none

  // A coverage that is not a number counts as over budget.
  bool withinBudget() const { return coverage <= allowed; }
  // Whether the budget leaves room for a logo at all.
  bool allowsLogo() const { return maxSafeMm > 0; }
  // The largest safe side as every message states it, in mm with one decimal ("1.9"): the limit
  // itself, which is a whole tenth of a millimetre.
  std::string maxSafeText() const;
  // A share as the messages state it, in percent with one decimal ("1.3%"); a share above 0 keeps
  // two significant digits rather than read "0.0%" ("0.018%").
  static std::string percentText(double share);
  bool operator==(const LogoBudget&) const = default;
};

struct SizeResult {
  PhysicalSize physical;
  std::string versionLabel;
  std::int64_t byteCount = 0;
  std::optional<std::int64_t> capacityBytes;
  // GS1 DataMatrix counts its data and capacity in codewords (two digits share one), not bytes.
  bool countsCodewords = false;
  std::optional<LogoBudget> logo;
  bool fits = true;
  std::vector<std::string> warnings;
  // False when a print parameter is outside its physical range: no physical size is stated
  // (`physical` is zero, the readout shows "—") and the warnings name the parameter.
  bool measurable = true;
  // The whole image the renderer draws: quiet zones on every side and, for 1D symbols, the
  // digit margins and the human-readable line under the bars (`physical` counts the bars'
  // height alone). Equal to `physical` for 2D symbols; zero without a size.
  PhysicalSize drawn;
  // The encoder's message when it refuses the payload; there is no size then, since the code
  // cannot be exported.
  std::optional<std::string> refusal;

  // A size the readout can state: measurable, a symbol holds the payload and the encoder takes
  // it.
  bool hasSize() const { return measurable && fits && !refusal; }

  bool operator==(const SizeResult&) const = default;
};

// Appends the warnings of `from` that `to` does not hold yet (two symbols of one label share
// their print parameters, and so their complaints about them).
void appendWarnings(std::vector<std::string>& to, const std::vector<std::string>& from);

}  // namespace kelm
