// The derived values of the workspace as pure functions of the settings.
#pragma once

#include <optional>

#include "models/app_settings.h"
#include "models/size_result.h"

namespace kelm {

// The live size of the single code: none in serialized and combined workspaces and while the
// data source reports an error.
std::optional<SizeResult> singleSizeFor(const AppSettings& settings);

}  // namespace kelm
