#include "painting.h"

#include "cli.h"
#include "exit_codes.h"
#include "gui_application.h"
#include "output_format.h"
#include "render/pdf_error.h"
#include "render/render_error.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "ui/export_actions.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

// Writes the file the output's name asks for; false when the workspace has nothing to export.
bool writeExport(const AppSettings& settings, const std::string& output) {
  switch (outputFormat(output)) {
    case OutputFormat::svg:
      return ExportActions::exportSvgTo(settings, singleSizeFor(settings), output);
    case OutputFormat::pdf:
      return ExportActions::exportPdfTo(settings, singleSizeFor(settings), output);
    default:
      return ExportActions::exportPngTo(settings, output);
  }
}

}  // namespace

ExportPainter paintInProcess() {
  return [](const AppSettings& settings, const std::string& output, Streams& io) {
    const auto fail = [&](const std::string& message) {
      io.err << "kelm export: " << shownText(message) << "\n";
      return kExitNothing;
    };
    try {
      ensureGuiApplication();
      if (!writeExport(settings, output)) return fail("the workspace has nothing to export");
    } catch (const EncoderError& e) {
      return fail(e.what());
    } catch (const RenderError& e) {
      return fail(e.what());
    } catch (const PdfError& e) {
      return fail(e.what());
    } catch (const FileError& e) {
      return fail(e.what());
    }
    return kExitOk;
  };
}

int runPainting(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run(commands(paintInProcess()), args, out, err);
}

}  // namespace kelm::cli
