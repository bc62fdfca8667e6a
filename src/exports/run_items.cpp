#include "exports/run_items.h"

#include "state/derived_values.h"

namespace kelm {

std::optional<PrintedItem> workspaceItem(const AppSettings& settings) {
  if (settings.mode == AppMode::combo) {
    // The same label the preview and the size readout show; it is built from the GTIN and serial
    // fields whatever the data source's kind.
    std::optional<CombinedLabel> label = combinedLabelFor(settings);
    if (!label) return std::nullopt;
    return PrintedItem(std::move(*label));
  }
  if (isSerial(settings.mode)) {
    // The run's first item, as the log's first line states it; a list run's first rows suffice.
    const std::optional<Batch> batch = liveBatchFor(settings);
    if (!batch || batch->items.empty()) return std::nullopt;
    const RunItems items(settings, *batch);
    if (!items.valid()) return std::nullopt;
    if (items.combined()) return PrintedItem(items.label(0));
    return PrintedItem(items.code(0));
  }
  if (!settings.data.resolve().isOk()) return std::nullopt;
  EncodeConfig config = settings.singleConfig();
  LabelCaption caption = LabelCaption::hri(config.shownText());
  return PrintedItem(PrintedCode{std::move(config), std::move(caption)});
}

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

PrintedCode RunItems::code(std::size_t i) const {
  const BatchItem& item = batch_.items[i];
  const bool twoD = batch_.twoD.has_value();
  EncodeConfig config = twoD ? *batch_.twoD : *batch_.oneD;
  config.data = (twoD ? item.twoDData : item.oneDData).value_or("");
  LabelCaption caption = LabelCaption::hri(config.shownText(), item.number);
  return {std::move(config), std::move(caption)};
}

}  // namespace kelm
