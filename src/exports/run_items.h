// What a print shows, whichever way it is drawn: a combined label, or one code with its caption.
// For the workspace's single print and for each item of a serialized run (the combined label with
// the item's two codes, or the code with its caption and the item's running number in bold).
#pragma once

#include <cstddef>
#include <optional>
#include <variant>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "models/caption.h"
#include "models/encode_config.h"

namespace kelm {

struct PrintedCode {
  EncodeConfig config;
  LabelCaption caption;
};
using PrintedItem = std::variant<CombinedLabel, PrintedCode>;

// The workspace's single print (the PNG and Copy): in `combo` the combined label, in a serialized
// workspace the run's first item as the log's first line states it (the combined label in
// `comboSerial`, otherwise the code with the item's caption), in every other mode the single code
// with its payload as the caption. None when there is nothing valid to print (no payload; an
// invalid GTIN or serial in `combo`; a run that cannot be built).
std::optional<PrintedItem> workspaceItem(const AppSettings& settings);

class RunItems {
 public:
  RunItems(const AppSettings& settings, const Batch& batch);

  // Whether the run has what its items need (a combined run both codes and a valid label).
  bool valid() const { return valid_; }
  bool combined() const { return base_.has_value(); }

  // Item i's combined label (a combined run).
  CombinedLabel label(std::size_t i) const;
  // Item i's code and caption (any other run).
  PrintedCode code(std::size_t i) const;

 private:
  const Batch& batch_;
  std::optional<CombinedLabel> base_;
  bool valid_ = false;
};

}  // namespace kelm
