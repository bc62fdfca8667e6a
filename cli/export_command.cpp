#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "command.h"
#include "exit_codes.h"
#include "gui_application.h"
#include "render/pdf_error.h"
#include "render/render_error.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "ui/export_actions.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kOutputOption = "--output";

// Why the workspace renders nothing. The serialized workspaces export their single code, so it is
// the data source's own payload that is missing there, not the sheet.
std::string nothingToExport(const AppSettings& settings) {
  const std::optional<std::string> reason =
      settings.mode == AppMode::combo ? nothingToShow(settings) : settings.data.resolve().error;
  return reason.value_or("the workspace has nothing to export");
}

enum class OutputFormat { png, svg, pdf };

// The format is the output's extension, in any case: .svg or .pdf; every other name gets the
// PNG, used as given, as the PNG command always wrote it.
OutputFormat outputFormat(const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".svg") return OutputFormat::svg;
  if (extension == ".pdf") return OutputFormat::pdf;
  return OutputFormat::png;
}

// Why the "SVG" or "PDF" command writes nothing that this output could hold, or none.
std::optional<std::string> unexportable(const AppSettings& settings, OutputFormat format) {
  const std::string mode(label(settings.mode));
  if (format == OutputFormat::svg && settings.mode != AppMode::oneD &&
      settings.mode != AppMode::twoD) {
    return "the " + mode + " workspace has no SVG export; SVG holds the single code of the 1D " +
           "and 2D workspaces";
  }
  if (format == OutputFormat::pdf && settings.mode == AppMode::combo) {
    return "in the " + mode + " workspace the PDF command writes the label as a PNG; use -o " +
           "OUT.png";
  }
  return std::nullopt;
}

// Writes the file; false when the workspace has nothing to export.
bool writeExport(const AppSettings& settings, OutputFormat format, const std::string& output) {
  switch (format) {
    case OutputFormat::svg:
      return ExportActions::exportSvgTo(settings, singleSizeFor(settings), output);
    case OutputFormat::pdf:
      return ExportActions::exportPdfTo(settings, singleSizeFor(settings), output);
    default:
      return ExportActions::exportPngTo(settings, output);
  }
}

int exportFile(const Arguments& args, Streams& io) {
  const std::string output = args.value(kOutputOption);
  if (output.empty()) {
    throw UsageError("-o OUT is required: the .png, .svg or .pdf file to write");
  }
  const OutputFormat format = outputFormat(output);
  const AppSettings settings = loadWorkspace(args);
  const auto fail = [&](const std::string& message) {
    io.err << "kelm export: " << shownText(message) << "\n";
    return kExitNothing;
  };
  if (const auto reason = unexportable(settings, format)) return fail(*reason);
  try {
    ensureGuiApplication();
    if (!writeExport(settings, format, output)) return fail(nothingToExport(settings));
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
}

}  // namespace

Command exportCommand() {
  return Command{
      .name = "export",
      .summary = "write the workspace as a PNG, SVG or PDF file with print rulers",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... -o OUT.png|OUT.svg|OUT.pdf",
      .description =
          "Writes what the window's \"PNG\", \"SVG\" or \"PDF\" button writes, chosen by the "
          "output's\nextension.\n"
          "  .png  in the combo workspace the combined label, otherwise the single code with its\n"
          "        payload as the caption (the serialized workspaces too, not their sheet). One\n"
          "        pixel is one printer dot; millimetre and inch rulers and a 0.1 mm vernier run\n"
          "        below and to the right, and the resolution is recorded in the file.\n"
          "  .svg  the single code of the 1D and 2D workspaces as a vector drawing with its "
          "caption.\n"
          "  .pdf  the single code at its exact printed size with rulers on a page cut to fit; "
          "in the\n"
          "        serialized workspaces the whole sheet on A4 or US Letter pages. In the combo\n"
          "        workspace the PDF button writes a PNG, so .pdf is refused there.\n"
          "Any other name gets the PNG. OUT is used as given and replaced only once the new "
          "file is\ncomplete.",
      .options = {setOptionSpec(),
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the .png, .svg or .pdf file to write (required)"}},
      .maxPositionals = 1,
      .run = exportFile,
  };
}

}  // namespace kelm::cli
