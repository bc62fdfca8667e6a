#include <optional>
#include <string>
#include <variant>

#include "command.h"
#include "labels/serial_run.h"
#include "exit_codes.h"
#include "report_output.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {

Command sizeCommand() {
  return Command{
      .name = "size",
      .summary = "print the size readout of the workspace",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--json]",
      .description =
          "Prints how large the design prints: the outer size in mm, inches and dots (for a "
          "serialized\nsheet, the page with the cell and the grid), the symbol chosen, the bytes "
          "used, the logo\nbudget and every warning. Exits 1 when there is no size: the readout "
          "then shows \"—\"\nand why.",
      .options = {setOptionSpec(),
                  {.name = "--json", .help = "print one JSON object instead of text lines"}},
      .maxPositionals = 1,
      .run =
          [](const Arguments& args, Streams& io) {
            const Workspace workspace = loadWorkspace(args);
            writeWarnings(workspace, "kelm size", io.err);
            const AppSettings& settings = workspace.settings;
            // A sheet is reported from its run's layout: its items are never all made.
            std::optional<Batch> layout;
            std::optional<std::string> problem;
            if (isSerial(settings.mode)) {
              std::variant<SerialRun, std::string> run = SerialRun::of(settings);
              if (const SerialRun* made = std::get_if<SerialRun>(&run)) {
                layout = made->layout();
              } else {
                problem = std::get<std::string>(run);
              }
            } else {
              problem = nothingToShow(settings);
            }
            if (problem) {
              io.err << "kelm size: " << shownText(*problem) << "\n";
              return kExitNothing;
            }
            const SizeReport report = workspaceReport(settings, singleSizeFor(settings),
                                                      combinedLabelFor(settings), layout);
            if (args.has("--json")) {
              writeReportJson(report, io.out);
            } else {
              writeReportText(report, io.out);
            }
            // A readout of "—" states why there is no size, but there is none to use; a refused
            // code also says why where errors go.
            if (report.refusal) {
              io.err << "kelm size: " << shownText(*report.refusal) << "\n";
            } else if (!report.size) {
              // No size and no refusal: a print parameter out of range, which the first warning
              // names; an exit status of 1 always says why.
              io.err << "kelm size: "
                     << shownText(report.warnings.empty() ? std::string("there is no size to state")
                                                          : report.warnings.front())
                     << "\n";
            }
            return report.size ? kExitOk : kExitNothing;
          },
  };
}

}  // namespace kelm::cli
