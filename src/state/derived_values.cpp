#include "state/derived_values.h"

#include "sizing/sizer.h"

namespace kelm {

std::optional<SizeResult> singleSizeFor(const AppSettings& settings) {
  if (isSerial(settings.mode) || isCombo(settings.mode)) return std::nullopt;
  if (!settings.data.resolve().isOk()) return std::nullopt;
  return Sizer::compute(settings.singleConfig());
}

}  // namespace kelm
