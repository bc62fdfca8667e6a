#include "exports/run_items.h"

#include "state/derived_values.h"

namespace kelm {

RunItems::RunItems(const AppSettings& settings, const Batch& batch) : batch_(batch) {
  if (settings.mode == AppMode::comboSerial) {
    base_ = combinedLabelFor(settings.copyWith({.mode = AppMode::combo}));
    valid_ = base_ && batch.oneD && batch.twoD;
  } else {
    valid_ = batch.oneD || batch.twoD;
  }
}

CombinedLabel RunItems::label(std::size_t i) const {
  const BatchItem& item = batch_.items[i];
  CombinedLabel label = *base_;
  label.oneD = *batch_.oneD;
  label.twoD = *batch_.twoD;
  label.oneD.data = item.oneDData.value_or("");
  label.twoD.data = item.twoDData.value_or("");
  return label;
}

RunItems::Code RunItems::code(std::size_t i) const {
  const BatchItem& item = batch_.items[i];
  const bool twoD = batch_.twoD.has_value();
  EncodeConfig config = twoD ? *batch_.twoD : *batch_.oneD;
  config.data = (twoD ? item.twoDData : item.oneDData).value_or("");
  LabelCaption caption = LabelCaption::hri(config.shownText(), item.number);
  return {std::move(config), std::move(caption)};
}

}  // namespace kelm
