#include "sizing/print_parameters.h"

#include <cmath>
#include <cstdio>

namespace kelm {
namespace {

std::string rangeText(double min, double max, std::string_view unit) {
  return shortNumber(min) + " and " + shortNumber(max) + std::string(unit);
}

// "<name> must be between <min> and <max><unit> (got <value>)."
std::optional<std::string> outsideRange(std::string_view name, double value, double min, double max,
                                        std::string_view unit) {
  if (value >= min && value <= max) return std::nullopt;  // false for NaN
  // Not a number is no value to quote.
  const std::string got = std::isnan(value) ? "" : " (got " + shortNumber(value) + ")";
  return std::string(name) + " must be between " + rangeText(min, max, unit) + got + ".";
}

}  // namespace

std::string shortNumber(double value) {
  char text[32];
  // A whole number people type (a resolution of 1000000) reads as typed, not as 1e+06.
  if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

// One wording for every resolution out of range, 0 and below included, so the user meets one
// message for one mistake.
std::optional<std::string> resolutionProblem(double dpi) {
  return outsideRange("Resolution", dpi, PrintRanges::kMinDpi, PrintRanges::kMaxDpi, " DPI");
}

std::optional<std::string> xDimensionProblem(double mm) {
  if (!(mm > 0)) return "X-dimension must be greater than 0 mm.";
  if (mm <= PrintRanges::kMaxLengthMm) return std::nullopt;
  return "X-dimension must be at most " + shortNumber(PrintRanges::kMaxLengthMm) + " mm (got " +
         shortNumber(mm) + ").";
}

std::optional<std::string> barHeightProblem(double mm) {
  return outsideRange("Bar height", mm, 0.0, PrintRanges::kMaxLengthMm, " mm");
}

std::optional<std::string> logoSideProblem(double mm) {
  if (mm == 0) return std::nullopt;
  return outsideRange("Logo size", mm, 0.0, PrintRanges::kMaxLengthMm, " mm");
}

std::optional<std::string> logoBudgetProblem(double share) {
  if (share >= 0 && share <= 1) return std::nullopt;
  return "Logo share of EC capacity must be between 0% and 100% (got " + shortNumber(share * 100) +
         "%).";
}

std::optional<std::string> labelLengthProblem(std::string_view name, double mm) {
  return outsideRange(name, mm, 0.0, PrintRanges::kMaxLengthMm, " mm");
}

std::vector<std::string> printParameterProblems(const EncodeConfig& config) {
  std::vector<std::optional<std::string>> checks{resolutionProblem(config.dpi),
                                                 xDimensionProblem(config.xDimensionMm)};
  if (is2D(config.symbology)) {
    checks.push_back(logoSideProblem(config.logoSideMm));
    if (config.logoSideMm > 0) checks.push_back(logoBudgetProblem(config.logoEcBudget));
  } else {
    checks.push_back(barHeightProblem(config.barHeightMm));
  }
  std::vector<std::string> problems;
  for (auto& check : checks) {
    if (check) problems.push_back(std::move(*check));
  }
  return problems;
}

}  // namespace kelm
