/*
 * Turns an EncodeConfig into a SizeResult. compute checks the print parameters first, and only
 * when they pass does dispatch send QR Code and Data Matrix to their own sizers and every other
 * symbology to the linear one. The 2D sizers pick the symbol that holds the payload, turn its
 * modules into whole dots and millimetres, and pass its area to logo, which checks the logo
 * against the error-correction budget and adds any warning. A failure takes one of three shapes:
 * overflow when no symbol holds the data, refused when the encoder throws, and unmeasurable when a
 * parameter is out of range, which still sizes a probe config to report the symbol choice.
 */
#include "sizing/sizer.h"

#include <cmath>

#include "models/number_format.h"
#include "sizing/dpi.h"
#include "sizing/linear_geometry.h"
#include "sizing/linear_metrics.h"
#include "sizing/logo_ec.h"
#include "sizing/print_parameters.h"
#include "symbols/datamatrix_choice.h"
#include "symbols/encoder_error.h"
#include "symbols/qr_capacity.h"

namespace kelm {
namespace {

// Turns whole dots back into millimetres, so the logo check sees the module as it is drawn,
// rounded to dots. For example, 12 dots at 300 DPI is 12 / 300 × 25.4 = 1.016 mm.
double dotsToMm(std::int64_t dots, double dpi) {
  return static_cast<double>(dots) / dpi * 25.4;
}

}  // namespace

SizeResult Sizer::compute(const EncodeConfig& config) {
  std::vector<std::string> problems = printParameterProblems(config);
  if (!problems.empty()) return unmeasurable(config, std::move(problems));
  return dispatch(config);
}

// Any symbology that is not listed here is sized as a 1D symbol.
SizeResult Sizer::dispatch(const EncodeConfig& config) {
  switch (config.symbology) {
    case Symbology::qrCode:
      return qr(config);
    case Symbology::dataMatrix:
      return dataMatrix(config);
    default:
      return linear(config);
  }
}

SizeResult Sizer::qr(const EncodeConfig& config) {
  const std::int64_t bytes = config.byteCount();
  const auto version = QrCapacity::minVersionForBytes(config.roomBytes(), config.ecLevel);
  if (!version) {
    return overflow(config, "Data exceeds QR capacity at EC " + std::string(label(config.ecLevel)));
  }
  const std::int64_t dots = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  const int modules = QrCapacity::modules(*version);
  // The printed size includes the quiet zone on both sides, while the logo area below uses the
  // bare modules, since LogoArea excludes the quiet zone.
  const int outer = modules + 2 * quietZoneModules(Symbology::qrCode);

  SizeResult result;
  result.physical = PhysicalSize::fromModules(outer, outer, dots, config.dpi);
  result.drawn = result.physical;
  result.logo = logo(config, result.warnings,
                     LogoArea{.symbolSideMm = dotsToMm(modules * dots, config.dpi),
                              .moduleMm = dotsToMm(dots, config.dpi),
                              .codewordShare = LogoEc::qrCodewordShare(*version),
                              .correctable = recovery(config.ecLevel)});
  const std::string m = std::to_string(modules);
  result.versionLabel = std::string(config.gs1 ? "GS1 QR Code · " : "") + "Version " +
                        std::to_string(*version) + " · " + m + "×" + m + " modules";
  result.byteCount = bytes;
  result.capacityBytes = QrCapacity::byteCapacity(*version, config.ecLevel);
  return result;
}

SizeResult Sizer::dataMatrix(const EncodeConfig& config) {
  const std::int64_t bytes = config.byteCount();
  // The size the encoder is forced to when the symbol is drawn.
  std::optional<DataMatrixSymbol> chosen;
  try {
    // A thrown EncoderError means the encoder refuses the payload and becomes a refusal; an empty
    // optional means no size is large enough and becomes an overflow.
    chosen = DataMatrixChoice::choose(config.data, config.gs1);
  } catch (const EncoderError& e) {
    return refused(config, e.what());
  }
  if (!chosen) return overflow(config, "Data exceeds the largest Data Matrix symbol");
  const DmSize* symbol = &chosen->size;
  const std::int64_t dots = Dpi::moduleDots(config.xDimensionMm, config.dpi);
  const int outer = symbol->size + 2 * quietZoneModules(Symbology::dataMatrix);
  // ECC 200 has no selectable level; its fixed correction share stands in for the recovery.
  const double share = static_cast<double>(symbol->eccCodewords) /
                       static_cast<double>(symbol->eccCodewords + symbol->dataCodewords);

  SizeResult result;
  result.physical = PhysicalSize::fromModules(outer, outer, dots, config.dpi);
  result.drawn = result.physical;
  // Reed–Solomon restores half as many codewords as it adds.
  result.logo = logo(config, result.warnings,
                     LogoArea{.symbolSideMm = dotsToMm(dots * symbol->size, config.dpi),
                              .moduleMm = dotsToMm(dots, config.dpi),
                              .codewordShare = LogoEc::dataMatrixCodewordShare(
                                  symbol->size, symbol->dataCodewords + symbol->eccCodewords),
                              .correctable = share / 2});
  // This is pushed after any logo warning, so the logo's warning comes first.
  result.warnings.push_back("Data Matrix correction is fixed at " +
                            std::to_string(roundHalfAway(share * 100)) +
                            "% (ECC 200) — not adjustable.");
  const std::string s = std::to_string(symbol->size);
  result.versionLabel = (config.gs1 ? "GS1 DataMatrix " : "Size ") + s + "×" + s;
  // For GS1, the count and the capacity are data codewords rather than bytes, and countsCodewords
  // marks this.
  if (config.gs1) {
    result.byteCount = DataMatrixChoice::gs1Codewords(config.data);
    result.capacityBytes = symbol->dataCodewords;
    result.countsCodewords = true;
  } else {
    result.byteCount = bytes;
    result.capacityBytes = symbol->byteCapacity();
  }
  return result;
}

SizeResult Sizer::linear(const EncodeConfig& config) {
  std::int64_t modules = 0;
  try {
    // Throws EncoderError when the symbology cannot encode the data, which is reported as a
    // refusal with no size.
    modules = LinearMetrics::moduleWidth(config.symbology, config.data);
  } catch (const EncoderError& e) {
    return refused(config, e.what());
  }
  const LinearGeometry geometry = LinearGeometry::of(config, modules);

  SizeResult result;
  // The stated height is the bars' as drawn, in whole dots.
  result.physical = PhysicalSize::fromDots(
      geometry.imageWidthDots(), static_cast<std::int64_t>(geometry.barHeightDots), config.dpi);
  result.drawn =
      PhysicalSize::fromDots(geometry.imageWidthDots(), geometry.imageHeightDots(), config.dpi);
  // A 1D symbol gets no logo budget: result.logo stays empty and only this warning is added.
  if (config.logoSideMm > 0) {
    result.warnings.emplace_back(
        "A logo must not overlap the bars of a 1D code — it is placed in the caption/quiet band "
        "only.");
  }
  result.versionLabel =
      std::string(label(config.symbology)) + " · " + std::to_string(modules) + " modules wide";
  result.byteCount = config.byteCount();
  return result;
}

std::optional<LogoBudget> Sizer::logo(const EncodeConfig& config,
                                      std::vector<std::string>& warnings, const LogoArea& area) {
  // Written as !(x > 0) so that a NaN side also means no logo.
  if (!(config.logoSideMm > 0)) return std::nullopt;
  const LogoBudget budget = LogoEc::evaluate(config.logoSideMm, config.logoEcBudget, area);
  // A logo within budget adds no warning. Over budget, the warning quotes the largest safe side if
  // any logo is allowed. The budget is returned in both cases.
  if (!budget.withinBudget()) {
    const std::string covers =
        "Logo covers " + LogoBudget::percentText(budget.coverage) + " of the symbol";
    warnings.push_back(budget.allowsLogo()
                           ? covers + " — over the " + LogoBudget::percentText(budget.allowed) +
                                 " budget. Max safe logo ≈ " + budget.maxSafeText() + " mm."
                           : covers + " — its error-correction budget allows no logo.");
  }
  return budget;
}

// A result with no size: only the dpi, the label "—", fits false and the message as the only
// warning, though the byte count is still given.
SizeResult Sizer::overflow(const EncodeConfig& config, const std::string& message) {
  SizeResult result;
  result.physical = PhysicalSize{.dpi = config.dpi};
  result.drawn = result.physical;
  result.versionLabel = "—";
  result.byteCount = config.byteCount();
  result.fits = false;
  result.warnings.push_back(message);
  return result;
}

SizeResult Sizer::refused(const EncodeConfig& config, const std::string& message) {
  SizeResult result = overflow(config, message);
  // The message is kept as the refusal and not among the warnings.
  result.warnings.clear();
  result.refusal = message;
  return result;
}

SizeResult Sizer::unmeasurable(const EncodeConfig& config, std::vector<std::string> problems) {
  // The symbol choice depends only on the payload, so it is still reported; every figure that
  // would divide by the bad parameters is left out.
  EncodeConfig probe = config;
  // These values are within range, so dispatch can run without dividing by a zero or NaN
  // resolution. A 1D logo side is kept so that its band warning is still reported.
  probe.dpi = 300.0;
  probe.xDimensionMm = 1.0;
  probe.barHeightMm = 0.0;
  if (is2D(config.symbology)) probe.logoSideMm = 0.0;  // its figures need the real dots
  SizeResult result = dispatch(probe);
  // The probe's sizes are discarded, since they were computed from the substituted parameters.
  result.physical = PhysicalSize{.dpi = config.dpi};
  result.drawn = result.physical;
  result.logo.reset();
  result.measurable = false;
  // The parameter problems come first, followed by the probe's own warnings, such as an overflow
  // message or the Data Matrix correction note.
  problems.insert(problems.end(), result.warnings.begin(), result.warnings.end());
  result.warnings = std::move(problems);
  return result;
}

}  // namespace kelm
