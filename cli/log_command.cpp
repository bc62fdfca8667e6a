#include "command.h"
#include "exit_codes.h"
#include "state/derived_values.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {

Command logCommand() {
  return Command{
      .name = "log",
      .summary = "print the serialization log: every payload the workspace encodes",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--numbered]",
      .description =
          "Prints the exact payload of every code the workspace would print, one per line, in "
          "serial order.\nWith --numbered, each line starts with its position and a tab, as the "
          "saved log text does.",
      .options = {setOptionSpec(),
                  {.name = "--numbered", .help = "lead each line with its position and a tab"}},
      .maxPositionals = 1,
      .run =
          [](const Arguments& args, Streams& io) {
            const AppSettings settings = loadWorkspace(args);
            const auto lines =
                serialLogFor(settings, buildBatchFor(settings), combinedLabelFor(settings));
            if (lines.empty()) {
              io.err << "kelm log: "
                     << nothingToShow(settings).value_or("the workspace has no codes") << "\n";
              return kExitNothing;
            }
            if (args.has("--numbered")) {
              io.out << serialLogText(lines) << "\n";
            } else {
              for (const std::string& line : lines)
                io.out << line << "\n";
            }
            return kExitOk;
          },
  };
}

}  // namespace kelm::cli
