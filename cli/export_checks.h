// What `kelm export` and `kelm print` settle before anything is painted: whether the workspace
// has something for the format, whether the format can hold it, and the logo's budget.
#pragma once

#include <optional>
#include <string>

#include "models/app_settings.h"
#include "output_format.h"

namespace kelm::cli {

// Why the workspace renders nothing into `format`, or none when it renders.
std::optional<std::string> nothingToExport(const AppSettings& settings, OutputFormat format);
// Why the "SVG" or "PDF" command writes nothing that this output could hold, or none.
std::optional<std::string> unexportable(const AppSettings& settings, OutputFormat format);
// Why the workspace cannot be a ZPL label (a resolution no ZPL printer has; in native mode a
// logo), or none; none for the other formats.
std::optional<std::string> zplRefusal(const AppSettings& settings, OutputFormat format);
// Why the logo would make the code unreadable, or none.
std::optional<std::string> logoRefusal(const AppSettings& settings);

}  // namespace kelm::cli
