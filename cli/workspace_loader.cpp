/*
 * Turns command-line arguments into a Workspace. It starts from the project named by the first
 * positional, or from default settings, and applies each --set over it in order. Read errors and
 * bad values become UsageError with the path or setting quoted. Notes from reading the project
 * become warnings that writeWarnings prints line by line. It also prints the --set help table, and
 * holds the two helpers that escape or quote text from the user.
 */
#include "workspace_loader.h"

#include <algorithm>
#include <filesystem>

#include "models/message_text.h"
#include "models/utf.h"
#include "state/atomic_file.h"
#include "state/project_io.h"
#include "state/project_members.h"

namespace kelm::cli {
namespace {

// The notes are capped at kMaxWarningLines, and each is prefixed with the quoted path.
Workspace openProject(const std::string& pathText) {
  const std::filesystem::path path(pathText);
  const std::string failure = "cannot open project " + quotedText(pathText) + ": ";
  try {
    const ProjectReading reading = ProjectIo::readFromPath(path);
    Workspace workspace{reading.settings, {}};
    for (const std::string& line : reading.summary(kMaxWarningLines))
      workspace.warnings.push_back(quotedText(pathText) + ": " + line);
    return workspace;
  } catch (const FileError& e) {
    throw UsageError(failure + shownText(e.reason()));
  } catch (const ProjectFormatError& e) {
    throw UsageError(failure + shownText(e.what()));
  }
}

// Returns new settings instead of changing them, so a refused --set leaves the earlier ones as
// they were.
AppSettings applySet(const AppSettings& settings, const std::string& assignment) {
  const std::string text = utf::sanitize(assignment);
  // Splits at the first '=', so "a.b=x=y" sets a.b to "x=y" and "a.b=" gives an empty value.
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) {
    throw UsageError("--set expects SECTION.KEY=VALUE, got " + quotedText(text));
  }
  const std::string key = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  const ProjectMember* member = findProjectMember(key);
  if (member == nullptr) {
    throw UsageError("unknown setting " + quotedText(key) +
                     " in --set (--help lists the settings)");
  }
  try {
    return withMemberText(settings, *member, value);
  } catch (const MemberValueError& e) {
    throw UsageError("invalid value " + quotedText(e.value()) + " for " + e.member() +
                     " in --set: expected " + e.expected());
  }
}

}  // namespace

OptionSpec setOptionSpec() {
  return OptionSpec{.name = kSetOption,
                    .takesValue = true,
                    .repeatable = true,
                    .help = "set one setting (SECTION.KEY=VALUE); repeatable, applied in order"};
}

// Later assignments win over earlier ones and over the file: --set print.dpi=300 --set
// print.dpi=600 leaves 600.
Workspace loadWorkspace(const Arguments& args) {
  Workspace workspace =
      args.positionals.empty() ? Workspace{} : openProject(args.positionals.front());
  for (const std::string& assignment : args.all(kSetOption)) {
    workspace.settings = applySet(workspace.settings, assignment);
  }
  return workspace;
}

void writeWarnings(const Workspace& workspace, std::string_view who, std::ostream& err) {
  for (const std::string& line : workspace.warnings)
    err << who << ": warning: " << shownText(line) << "\n";
}

void writeWorkspaceHelp(std::ostream& out) {
  out << "\nPROJECT is a Kelm project file (.kelm); without it the default workspace is used.\n"
         "Settings for --set, named by their section and key in the project file:\n";
  // Pads each name to the longest plus two spaces, so the expected-value column lines up.
  std::size_t width = 0;
  for (const ProjectMember& m : projectMembers())
    width = std::max(width, m.name().size());
  for (const ProjectMember& m : projectMembers()) {
    const std::string name = m.name();
    out << "  " << name << std::string(width + 2 - name.size(), ' ') << m.expected() << "\n";
  }
  out << "Example: --set workspace.mode=combo --set print.dpi=600 --set logo.imagePath=\n"
         "(an empty logo.imagePath removes the logo path)\n";
}

// The text is sanitized as UTF-8 before control characters are escaped.
std::string shownText(std::string_view text) {
  return escapeControls(utf::sanitize(text));
}

std::string quotedText(std::string_view text) {
  return "'" + excerpt(text) + "'";
}

}  // namespace kelm::cli
