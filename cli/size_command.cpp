#include "command.h"
#include "exit_codes.h"
#include "report_output.h"
#include "state/derived_values.h"
#include "state/size_report.h"
#include "workspace_loader.h"

namespace kelm::cli {

Command sizeCommand() {
  return Command{
      .name = "size",
      .summary = "print the size readout of the workspace",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... [--json]",
      .description =
          "Prints how large the design prints: the outer size in mm, inches and dots, "
          "the symbol chosen,\nthe bytes used, the logo budget and every warning.",
      .options = {setOptionSpec(),
                  {.name = "--json", .help = "print one JSON object instead of text lines"}},
      .maxPositionals = 1,
      .run =
          [](const Arguments& args, Streams& io) {
            const AppSettings settings = loadWorkspace(args);
            const SizeReport report = singleCodeReport(singleSizeFor(settings));
            if (args.has("--json")) {
              writeReportJson(report, io.out);
            } else {
              writeReportText(report, io.out);
            }
            return kExitOk;
          },
  };
}

}  // namespace kelm::cli
