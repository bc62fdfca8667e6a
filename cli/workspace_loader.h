// Where a command's settings come from: an optional project file, then each --set in order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "arguments.h"
#include "models/app_settings.h"

namespace kelm::cli {

inline constexpr std::string_view kSetOption = "--set";
inline constexpr std::string_view kWorkspaceUsage = "[PROJECT] [--set SECTION.KEY=VALUE]...";

// The repeatable --set option of every command that reads a workspace.
OptionSpec setOptionSpec();

// The default settings, or those of the project file named by the first positional argument,
// with each --set applied in the order given. The keys are the project file's section and member
// names and the values follow the member's type, strictly. An empty logo.imagePath means no logo
// path. Text that is not valid UTF-8 has each malformed byte replaced by U+FFFD. Throws
// UsageError with a one-line message for an unreadable or invalid project file, a malformed
// --set, an unknown key or a value that does not parse.
AppSettings loadWorkspace(const Arguments& args);

// The help section describing PROJECT and listing every --set key with the values it takes.
void writeWorkspaceHelp(std::ostream& out);

// Text as a one-line message shows it: valid UTF-8, control characters escaped.
std::string shownText(std::string_view text);

}  // namespace kelm::cli
