// Why a workspace shows nothing: the message the user needs when a command has nothing to work
// on.
#pragma once

#include <optional>
#include <string>

#include "models/app_settings.h"

namespace kelm {

// Why the workspace has nothing to show (the data source's own message), or none when it has.
std::optional<std::string> nothingToShow(const AppSettings& settings);

// Why the image exports ("PNG", "Copy") have nothing to draw. They draw the combined label in
// `combo` and the single code in every other mode, the serialized ones included, so there it is
// the data source's own payload that is missing, not the sheet.
std::string nothingToRender(const AppSettings& settings);

}  // namespace kelm
