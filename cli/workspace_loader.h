// Where a command's settings come from: an optional project file, then each --set in order.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "models/app_settings.h"

namespace kelm::cli {

inline constexpr std::string_view kSetOption = "--set";
inline constexpr std::string_view kWorkspaceUsage = "[PROJECT] [--set SECTION.KEY=VALUE]...";

// The repeatable --set option of every command that reads a workspace.
OptionSpec setOptionSpec();

// The settings a command works on, and what reading its project file passed over.
struct Workspace {
  AppSettings settings;
  // One line each, the file named: a missing or foreign format marker, members that fell back to
  // their defaults or were ignored; at most kMaxWarningLines, the last counting the rest.
  std::vector<std::string> warnings;
};

inline constexpr std::size_t kMaxWarningLines = 4;

// The default settings, or those of the project file named by the first positional argument,
// with each --set applied in the order given. The keys are the project file's section and member
// names and the values follow the member's type, strictly. An empty logo.imagePath means no logo
// path. Text that is not valid UTF-8 has each malformed byte replaced by U+FFFD. Throws
// UsageError with a one-line message for an unreadable or invalid project file, a malformed
// --set, an unknown key or a value that does not parse.
Workspace loadWorkspace(const Arguments& args);

// Writes the workspace's warnings to `err`, each line led by `who` ("kelm size").
void writeWarnings(const Workspace& workspace, std::string_view who, std::ostream& err);

// The help section describing PROJECT and listing every --set key with the values it takes.
void writeWorkspaceHelp(std::ostream& out);

// Text as a one-line message shows it: valid UTF-8, control characters escaped.
std::string shownText(std::string_view text);

// What the user typed (a value, a path, a setting's name) as a message quotes it: between single
// quotation marks, its first 40 characters and "…" when more followed, escaped as shownText does.
std::string quotedText(std::string_view text);

}  // namespace kelm::cli
