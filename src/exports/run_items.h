// What each item of a serialized run prints, whichever way it is drawn: on a combined run the
// combined label with the item's two codes, on any other the code with its caption and the item's
// running number in bold.
#pragma once

#include <cstddef>
#include <optional>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/app_settings.h"
#include "models/caption.h"
#include "models/encode_config.h"

namespace kelm {

class RunItems {
 public:
  RunItems(const AppSettings& settings, const Batch& batch);

  // Whether the run has what its items need (a combined run both codes and a valid label).
  bool valid() const { return valid_; }
  bool combined() const { return base_.has_value(); }

  // Item i's combined label (a combined run).
  CombinedLabel label(std::size_t i) const;
  // Item i's code and caption (any other run).
  struct Code {
    EncodeConfig config;
    LabelCaption caption;
  };
  Code code(std::size_t i) const;

 private:
  const Batch& batch_;
  std::optional<CombinedLabel> base_;
  bool valid_ = false;
};

}  // namespace kelm
