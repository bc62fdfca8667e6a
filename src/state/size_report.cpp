#include "state/size_report.h"

#include "models/number_format.h"

namespace kelm {

std::string SizeReport::sizeText() const {
  return size ? size->mm() : "—";
}

std::string SizeReport::detailText() const {
  if (!size) return "";
  return size->inch() + "   ·   " + size->px() + " @ " + std::to_string(roundHalfAway(size->dpi)) +
         " DPI";
}

std::string SizeReport::byteText() const {
  if (!byteCount) return "";
  if (!capacityBytes) return std::to_string(*byteCount) + " bytes";
  return std::to_string(*byteCount) + " / " + std::to_string(*capacityBytes) + " bytes used";
}

std::string SizeReport::logoText() const {
  if (!logoLine) return "";
  return (logoLine->ok ? "✓ " : "✗ ") + logoLine->text;
}

std::optional<LogoLine> logoLineFor(const SizeResult& result) {
  if (!result.logo) return std::nullopt;
  const LogoBudget& b = *result.logo;
  return LogoLine{
      .ok = b.withinBudget(),
      .text = "Logo " + fixedDecimal(b.coverage * 100, 1) + "% of " +
              fixedDecimal(b.allowed * 100, 1) + "% budget · max ≈ " +
              fixedDecimal(b.maxSafeMm, 1) + " mm",
  };
}

SizeReport singleCodeReport(const std::optional<SizeResult>& single) {
  SizeReport report;
  if (!single) return report;
  if (single->measurable) report.size = single->physical;
  report.description = single->versionLabel;
  report.byteCount = single->byteCount;
  report.capacityBytes = single->capacityBytes;
  report.logoLine = logoLineFor(*single);
  if (!single->fits) report.warnings.emplace_back("Data does not fit this symbol.");
  report.warnings.insert(report.warnings.end(), single->warnings.begin(), single->warnings.end());
  return report;
}

}  // namespace kelm
