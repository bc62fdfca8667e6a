#include "painting.h"

#include <optional>
#include <vector>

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

// "-" is standard output; every other name a file, replaced atomically.
void writeOutput(const std::string& output, const std::vector<unsigned char>& bytes,
                 std::ostream& out) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (output != "-") {
    writeFileAtomic(output, data);
    return;
  }
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.flush();
  if (!out) throw FileWriteError("standard output", "the output could not be written");
}

// The bytes the output's name asks for; none when the workspace has nothing to export. A logo
// that the PNG left out is reported on `err`: the window falls back silently, a command line says
// why.
std::optional<std::vector<unsigned char>> exportBytes(const AppSettings& settings,
                                                      const std::string& output,
                                                      std::ostream& err) {
  std::optional<ExportedFile> file;
  switch (outputFormat(output)) {
    case OutputFormat::svg:
      file = ExportActions::exportSvg(settings, singleSizeFor(settings));
      break;
    case OutputFormat::pdf:
      file = ExportActions::exportPdf(settings, singleSizeFor(settings));
      break;
    default: {
      auto png = ExportActions::pngWithReport(settings);
      if (!png) return std::nullopt;
      if (png->logoProblem) {
        err << "kelm export: warning: exported without the logo: " << shownText(*png->logoProblem)
            << "\n";
      }
      return std::move(png->bytes);
    }
  }
  if (!file) return std::nullopt;
  return std::move(file->bytes);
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
      const auto bytes = exportBytes(settings, output, io.err);
      if (!bytes) return fail("the workspace has nothing to export");
      writeOutput(output, *bytes, io.out);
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
