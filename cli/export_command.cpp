#include <string>

#include "command.h"
#include "exit_codes.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kOutputOption = "--output";

// Why the workspace renders nothing, or none when it renders. The serialized workspaces export
// their single code, so it is the data source's own payload that is missing there, not the sheet.
std::optional<std::string> nothingToExport(const AppSettings& settings) {
  if (settings.mode == AppMode::combo) return nothingToShow(settings);
  const Resolution resolution = settings.data.resolve();
  if (resolution.isOk()) return std::nullopt;
  return resolution.error.value_or("the workspace has nothing to export");
}

// Everything that needs no painting is settled here, so a usage error, an unreadable project or an
// empty workspace never starts the painting.
int exportPng(const Arguments& args, Streams& io, const ExportPainter& paint) {
  const std::string output = args.value(kOutputOption);
  if (output.empty()) throw UsageError("-o OUT.png is required: the PNG file to write");
  const AppSettings settings = loadWorkspace(args);
  if (const std::optional<std::string> reason = nothingToExport(settings)) {
    io.err << "kelm export: " << shownText(*reason) << "\n";
    return kExitNothing;
  }
  return paint(settings, output, io);
}

}  // namespace

Command exportCommand(const ExportPainter& painter) {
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
      .run = [painter](const Arguments& args, Streams& io) { return exportPng(args, io, painter); },
  };
}

}  // namespace kelm::cli
