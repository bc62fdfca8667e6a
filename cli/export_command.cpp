#include <string>

#include "command.h"
#include "exit_codes.h"
#include "gui_application.h"
#include "models/number_format.h"
#include "render/render_error.h"
#include "sizing/sizer.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "ui/export_actions.h"
#include "workspace_loader.h"
#include "workspace_problem.h"

namespace kelm::cli {
namespace {

constexpr std::string_view kOutputOption = "--output";
constexpr std::string_view kForceOption = "--force";
// The output name that means standard output.
constexpr std::string_view kStandardOutput = "-";

// Why the workspace renders nothing. The serialized workspaces export their single code, so it is
// the data source's own payload that is missing there, not the sheet.
std::string nothingToExport(const AppSettings& settings) {
  const std::optional<std::string> reason =
      settings.mode == AppMode::combo ? nothingToShow(settings) : settings.data.resolve().error;
  return reason.value_or("the workspace has nothing to export");
}

// Why the logo would make the code unreadable: it covers more than its budget, or the budget
// cannot be judged. None when there is no logo or it is within budget.
std::optional<std::string> logoRefusal(const AppSettings& settings) {
  if (!ExportActions::drawsLogo(settings)) return std::nullopt;
  std::optional<SizeResult> result;
  if (settings.mode == AppMode::combo) {
    if (const auto label = combinedLabelFor(settings)) result = label->twoDSize;
  } else if (settings.data.resolve().isOk()) {
    result = Sizer::compute(settings.singleConfig());
  }
  if (!result) return std::nullopt;  // nothing to export; that is reported on its own
  if (result->logo && result->logo->withinBudget()) return std::nullopt;
  if (!result->logo) {
    // The print parameters are out of range; the first warning names the one at fault.
    const std::string why = result->warnings.empty() ? "" : " (" + result->warnings.front() + ")";
    return "the logo's budget cannot be checked" + why;
  }
  const LogoBudget& budget = *result->logo;
  return "the logo covers " + fixedDecimal(budget.coverage * 100, 1) +
         "% of the symbol, over its " + fixedDecimal(budget.allowed * 100, 1) +
         "% budget (largest safe logo ≈ " + fixedDecimal(budget.maxSafeMm, 1) +
         " mm), so the code may not scan";
}

void writeOutput(const std::string& output, const std::vector<unsigned char>& bytes,
                 std::ostream& out) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (output != kStandardOutput) {
    writeFileAtomic(output, data);
    return;
  }
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.flush();
  if (!out) throw FileWriteError("standard output", "the output could not be written");
}

int exportPng(const Arguments& args, Streams& io) {
  const std::string output = args.value(kOutputOption);
  if (output.empty()) throw UsageError("-o OUT.png is required: the PNG file to write");
  const AppSettings settings = loadWorkspace(args);
  const auto fail = [&](const std::string& message) {
    io.err << "kelm export: " << shownText(message) << "\n";
    return kExitNothing;
  };
  if (const auto refusal = logoRefusal(settings); refusal && !args.has(kForceOption)) {
    return fail(*refusal + "; --force exports it anyway");
  }
  try {
    ensureGuiApplication();
    const auto png = ExportActions::pngWithReport(settings);
    if (!png) return fail(nothingToExport(settings));
    // The window falls back silently to no logo; a command line tells the user why.
    if (png->logoProblem) {
      io.err << "kelm export: warning: exported without the logo: " << shownText(*png->logoProblem)
             << "\n";
    }
    writeOutput(output, png->bytes, io.out);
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
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... -o OUT.png [--force]",
      .description =
          "Writes what the window's \"PNG\" button writes: in the combo workspace the combined "
          "label,\notherwise the single code with its payload as the caption (the serialized "
          "workspaces too,\nnot their sheet). One pixel is one printer dot; millimetre and inch "
          "rulers and a 0.1 mm\nvernier run below and to the right, and the resolution is "
          "recorded in the file. OUT.png is\nused as given and replaced only once the new file "
          "is complete; only regular files are\nreplaced. \"-o -\" writes the PNG to standard "
          "output.\n\nA logo file that cannot be read is left out with a warning. A logo over "
          "its error-correction\nbudget may make the code unreadable, so it is refused unless "
          "--force is given.",
      .options = {setOptionSpec(),
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the PNG file to write (required); - for standard output"},
                  {.name = kForceOption, .help = "export a logo over its budget anyway"}},
      .maxPositionals = 1,
      .run = exportPng,
  };
}

}  // namespace kelm::cli
