// The derived values of the workspace as pure functions of the settings (and of each other).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/app_settings.h"
#include "labels/batch.h"
#include "labels/combined_label.h"
#include "models/size_result.h"

namespace kelm {

// The live size of the single code: none in serialized and combined workspaces and while the
// data source reports an error.
std::optional<SizeResult> singleSizeFor(const AppSettings& settings);

// The combined label of the `combo` workspace, built from the SGTIN fields whatever the data
// source's kind; none in other modes and when the GTIN or serial is invalid.
std::optional<CombinedLabel> combinedLabelFor(const AppSettings& settings);

// Every payload the workspace would print, one per line, in item order.
std::vector<std::string> serialLogFor(const AppSettings& settings,
                                      const std::optional<Batch>& batch,
                                      const std::optional<CombinedLabel>& label);

// The log as text: "1\t<entry>" lines joined by "\n", no newline after the last.
std::string serialLogText(const std::vector<std::string>& lines);

}  // namespace kelm
