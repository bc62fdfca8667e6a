// The workspace's state container: the controller and the derived values around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/size_result.h"
#include "state/app_controller.h"
#include "state/derived_values.h"
#include "state/list_scans.h"
#include "state/reactive.h"

namespace kelm {

class AppState {
 public:
  AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Declared first, so that it outlives what reads it and its readers stop last.
  ListScans listScans;
  AppController appControllerProvider;
  reactive::Derived<std::optional<SizeResult>> singleSizeProvider;
  reactive::Derived<std::optional<CombinedLabel>> combinedLabelProvider;
  // The sheet the live views show with why there is none (liveSheetFor): of a list run, its first
  // items only.
  reactive::Derived<LiveSheet> liveSheetProvider;
  // Its batch.
  reactive::Derived<std::optional<Batch>> batchProvider;
  // The log of that batch: every item of a sheet of running numbers, a list run's first items.
  reactive::Derived<std::vector<std::string>> serialLogProvider;
};

}  // namespace kelm
