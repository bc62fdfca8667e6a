#include <string>

#include "command.h"
#include "exit_codes.h"
#include "gui_application.h"
#include "render/render_error.h"
#include "state/atomic_file.h"
#include "symbols/encoder_error.h"
#include "ui/export_actions.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kOutputOption = "--output";

int exportPng(const Arguments& args, Streams& io) {
  const std::string output = args.value(kOutputOption);
  if (output.empty()) throw UsageError("-o OUT.png is required: the PNG file to write");
  const AppSettings settings = loadWorkspace(args);
  const auto fail = [&](const std::string& message) {
    io.err << "kelm export: " << shownText(message) << "\n";
    return kExitNothing;
  };
  try {
    ensureGuiApplication();
    if (!ExportActions::exportPngTo(settings, output)) return fail(nothingToRender(settings));
  } catch (const EncoderError& e) {
    return fail(e.what());
  } catch (const RenderError& e) {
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
      .summary = "write the workspace as a PNG image with print rulers",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... -o OUT.png",
      .description =
          "Writes what the window's \"PNG\" button writes: in the combo workspace the combined "
          "label,\notherwise the single code with its payload as the caption (the serialized "
          "workspaces too,\nnot their sheet). One pixel is one printer dot; millimetre and inch "
          "rulers and a 0.1 mm\nvernier run below and to the right, and the resolution is "
          "recorded in the file. OUT.png is\nused as given and replaced only once the new file "
          "is complete.",
      .options = {setOptionSpec(),
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the PNG file to write (required)"}},
      .maxPositionals = 1,
      .run = exportPng,
  };
}

}  // namespace kelm::cli
