/*
 * Dispatches a `kelm` command line over the list of commands. If the first argument is not help or
 * version and does not start with '-', it names the command; otherwise "size" runs. runCommand
 * parses the remaining arguments against that command's option specs and calls its run function,
 * turning usage errors into exit 2 and running out of memory into exit 1. run then passes the
 * status to checkedStatus, which flushes standard output and turns a success into 1 when the
 * output did not arrive, naming the command only when it is a known one.
 */
#include "cli.h"

#include <algorithm>
#include <new>
#include <exception>

#include "command.h"
#include "descriptor_output.h"
#include "exit_codes.h"
#include "models/version.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

// The command that runs when there are no arguments or the first starts with '-': "kelm --set
// a.b=c" runs size.
constexpr std::string_view kDefaultCommand = "size";
constexpr std::string_view kOpenCommand = "open";

void printOverview(const std::vector<Command>& all, std::ostream& out) {
  out << "Usage: kelm <command> [PROJECT] [--set SECTION.KEY=VALUE]... [options]\n\n"
         "Kelm designs print-ready identity codes. Commands:\n";
  for (const Command& c : all) {
    // Pads each name to ten columns so the summaries line up: "size" (4 characters) gets 6 spaces,
    // and a name of 9 or more characters gets a single space.
    out << "  " << c.name << std::string(10 - std::min<std::size_t>(c.name.size(), 9), ' ')
        << c.summary << "\n";
  }
  out << "\nOptions:\n"
         "  -h, --help            show this overview, or a command's options after its name\n"
         "  -V, --version         print Kelm's version\n";
  out << "\nRun 'kelm <command> --help' for a command's options. 'kelm' alone, 'kelm open "
         "[PROJECT]'\nand 'kelm PROJECT.kelm' open the window.\n";
}

void printHelp(const Command& c, std::ostream& out) {
  out << "Usage: kelm " << c.name << " " << c.usage << "\n\n" << c.description << "\n";
  if (c.options.empty()) return;
  out << "\nOptions:\n";
  for (const OptionSpec& o : c.options) {
    std::string names(o.name);
    if (!o.shortName.empty()) names = std::string(o.shortName) + ", " + names;
    // Option names are padded to 22 columns; a longer name gets one space before its help.
    out << "  " << names << std::string(names.size() < 22 ? 22 - names.size() : 1, ' ') << o.help
        << "\n";
  }
  // Only commands that offer --set get the workspace section appended to their help.
  const bool readsWorkspace = std::any_of(c.options.begin(), c.options.end(),
                                          [](const OptionSpec& o) { return o.name == kSetOption; });
  if (readsWorkspace) writeWorkspaceHelp(out);
}

// The command's status, unless what it wrote to standard output did not arrive: then status 1
// and the reason, so that a full disk or a closed output never passes for success. A command
// that failed has said why already.
int checkedStatus(int status, std::string_view who, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> failure = outputFailure(out);
  // A command that failed keeps its own status even when the output failed too; only a success is
  // turned into 1.
  if (!failure || status != kExitOk) return status;
  err << who << ": cannot write to standard output: " << shownText(*failure) << "\n";
  return kExitNothing;
}

int runCommand(const std::vector<Command>& all, const std::vector<std::string>& args,
               std::string& name, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::vector<std::string> rest = args;
  if (!rest.empty() &&
      (rest.front() == "--help" || rest.front() == "-h" || rest.front() == "help")) {
    // The cleared name matches no command in run, so an output failure after help or version is
    // reported as plain "kelm".
    name.clear();
    printOverview(all, out);
    return kExitOk;
  }
  if (!rest.empty() && (rest.front() == "--version" || rest.front() == "-V")) {
    name.clear();
    out << "kelm " << kVersion << "\n";
    return kExitOk;
  }
  // An empty first argument, or one starting with '-', is not a command name: it stays among the
  // arguments and the default command runs.
  if (!rest.empty() && !rest.front().empty() && rest.front()[0] != '-') {
    name = rest.front();
    rest.erase(rest.begin());
  }
  // Only "kelm open" and "kelm open PROJECT" start the window; more arguments name no command.
  if (name == kOpenCommand) {
    err << "kelm open: takes at most one project file, got " << rest.size()
        << " arguments (see 'kelm --help')\n";
    return kExitUsage;
  }
  const auto command =
      std::find_if(all.begin(), all.end(), [&](const Command& c) { return c.name == name; });
  if (command == all.end()) {
    err << "kelm: unknown command " << quotedText(name) << " (see 'kelm --help')\n";
    return kExitUsage;
  }
  // A help flag anywhere after the name wins over parsing, so "kelm export -o x --help" shows help
  // even when other options are wrong.
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
      std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
    printHelp(*command, out);
    return kExitOk;
  }
  try {
    const Arguments parsed = Arguments::parse(rest, command->options, command->maxPositionals);
    Streams streams{out, err, errIsTerminal};
    return command->run(parsed, streams);
  } catch (const UsageError& e) {
    // One line whatever the arguments held.
    err << "kelm " << name << ": " << shownText(e.what()) << "\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // What was being made is let go by now, so the line can be written.
    err << "kelm " << name << ": ran out of memory; nothing more was written\n";
    return kExitNothing;
  }
}

}  // namespace

int run(const std::vector<Command>& all, const std::vector<std::string>& args, std::ostream& out,
        std::ostream& err, bool errIsTerminal) {
  std::string name(kDefaultCommand);
  // runCommand may replace the name with whatever the user typed, so it is looked up again and an
  // unknown name is not printed as a command.
  const int status = runCommand(all, args, name, out, err, errIsTerminal);
  const bool known =
      std::any_of(all.begin(), all.end(), [&](const Command& c) { return c.name == name; });
  return checkedStatus(status, known ? "kelm " + name : std::string("kelm"), out, err);
}

std::vector<Command> commands() {
  return {sizeCommand(),   logCommand(),      projectCommand(), exportCommand(),
          printCommand(),  serialsCommand(), registerCommand(), epcisCommand(),
          verifyCommand()};
}

}  // namespace kelm::cli
