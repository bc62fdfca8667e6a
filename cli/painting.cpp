#include "painting.h"

#include "cli.h"
#include "descriptor_output.h"
#include "exit_codes.h"
#include "exports/painted/export_actions.h"
#include "file_export.h"
#include "gui_application.h"
#include "output_format.h"
#include "state/derived_values.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {

ExportPainter paintInProcess() {
  return [](const Workspace& workspace, const ExportRequest& request, Streams& io) {
    if (outputFormat(request.output) != OutputFormat::png) {
      return exportVector(workspace, request, io);
    }
    writeWarnings(workspace, "kelm export", io.err);
    const AppSettings& settings = workspace.settings;
    return reportingFailures(io, [&] {
      ensureGuiApplication();
      auto png = ExportActions::pngWithReport(settings);
      if (!png) return reportNothingToExport(settings, io);
      warnOfLogo(png->logoProblem, io.err);
      writeOutput(request.output, png->bytes, io.out);
      return kExitOk;
    });
  };
}

int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal) {
  return run(commands(paintInProcess()), args, out, err, errIsTerminal);
}

}  // namespace kelm::cli
