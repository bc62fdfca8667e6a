#include "state/derived_values.h"

#include "models/errors.h"
#include "sizing/sizer.h"

namespace kelm {

std::optional<SizeResult> singleSizeFor(const AppSettings& settings) {
  if (isSerial(settings.mode) || isCombo(settings.mode)) return std::nullopt;
  if (!settings.data.resolve().isOk()) return std::nullopt;
  return Sizer::compute(settings.singleConfig());
}

std::optional<CombinedLabel> combinedLabelFor(const AppSettings& s) {
  if (s.mode != AppMode::combo) return std::nullopt;
  try {
    return CombinedLabel::fromSgtin(s.data, {
                                               .arrangement = s.arrangement,
                                               .ecLevel = s.ecLevel,
                                               .twoDSymbology = s.twoDSymbology,
                                               .barHeightMm = s.barHeightMm,
                                               .dpi = s.dpi,
                                               .xDimensionMm = s.xDimensionMm,
                                               .logoSideMm = s.logoSideMm,
                                               .logoEcBudget = s.logoEcBudget,
                                               .gapMm = s.labelGapMm,
                                               .paddingMm = s.labelPaddingMm,
                                           });
  } catch (const FormatError&) {
    return std::nullopt;
  } catch (const ArgumentError&) {
    return std::nullopt;
  }
}

std::vector<std::string> serialLogFor(const AppSettings& settings,
                                      const std::optional<Batch>& batch,
                                      const std::optional<CombinedLabel>& label) {
  std::vector<std::string> lines;
  if (isSerial(settings.mode)) {
    if (!batch) return lines;
    lines.reserve(batch->items.size());
    for (const BatchItem& item : batch->items) {
      lines.push_back(item.twoDData   ? shownPayload(*item.twoDData, batch->twoD && batch->twoD->gs1)
                      : item.oneDData ? shownPayload(*item.oneDData, batch->oneD && batch->oneD->gs1)
                                      : item.serial());
    }
    return lines;
  }
  if (settings.mode == AppMode::combo && label) return {label->twoD.data};
  const Resolution resolution = settings.data.resolve();
  if (resolution.isOk()) lines.push_back(resolution.shown());
  return lines;
}

std::string serialLogText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += std::to_string(i + 1);
    text += '\t';
    text += lines[i];
  }
  return text;
}

}  // namespace kelm
