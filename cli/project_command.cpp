/*
 * Defines the `kelm project` command. It loads the workspace from the arguments and any --set
 * options, writes the loader's warnings to io.err, and prints the settings encoded as project file
 * text on io.out.
 */
#include "command.h"
#include "exit_codes.h"
#include "state/project_io.h"
#include "workspace_loader.h"

namespace kelm::cli {

Command projectCommand() {
  return Command{
      .name = "project",
      .summary = "print the project file of the workspace",
      .usage = kWorkspaceUsage,
      .description =
          "Prints the project file text of the resulting settings, so that\n"
          "  kelm project --set workspace.mode=combo > label.kelm\n"
          "makes a project that the window and every command can open.",
      .options = {setOptionSpec()},
      .maxPositionals = 1,
      .run =
          [](const Arguments& args, Streams& io) {
            const Workspace workspace = loadWorkspace(args);
            // Warnings go to io.err so that redirected standard output holds only the project
            // text, as the description's example relies on.
            writeWarnings(workspace, "kelm project", io.err);
            io.out << ProjectIo::encode(workspace.settings) << "\n";
            return kExitOk;
          },
  };
}

}  // namespace kelm::cli
