#pragma once

#include <optional>
#include <string>

#include "models/app_settings.h"

namespace kelm::cli {

// Why the workspace has nothing to show (the data source's own message), or none when it has.
std::optional<std::string> nothingToShow(const AppSettings& settings);

}  // namespace kelm::cli
