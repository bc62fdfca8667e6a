#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "descriptor_output.h"
#include "export_checks.h"
#include "exit_codes.h"
#include "render/render_error.h"
#include "file_export.h"
#include "formats/zpl/zpl_error.h"
#include "formats/zpl/zpl_label.h"
#include "formats/zpl/zpl_native.h"
#include "stop_on_signals.h"
#include "labels/batch.h"
#include "output_format.h"
#include "per_file_option.h"
#include "recorded_run.h"
#include "sizing/sizer.h"
#include "state/atomic_file.h"
#include "state/derived_values.h"
#include "symbols/encoder_error.h"
#include "workspace_loader.h"
#include "workspace_problem.h"
#include "zpl_output.h"

namespace kelm::cli {

// Why the workspace renders nothing into `format`, or none when it renders. The serialized
// workspaces export their single code as PNG, so it is the data source's own payload that is
// missing there, and their sheet as PDF.
std::optional<std::string> nothingToExport(const AppSettings& settings, OutputFormat format) {
  if (settings.mode == AppMode::combo) return nothingToShow(settings);
  if (isSerial(settings.mode) && (format == OutputFormat::pdf || format == OutputFormat::zpl))
    return nothingToShow(settings);
  const Resolution resolution = settings.data.resolve();
  if (resolution.isOk()) return std::nullopt;
  return resolution.error.value_or("the workspace has nothing to export");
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

// Why the workspace cannot be a ZPL label before anything is drawn: a resolution no ZPL printer
// has, or in native mode a logo. None for any other format.
std::optional<std::string> zplRefusal(const AppSettings& settings, OutputFormat format) {
  if (format != OutputFormat::zpl) return std::nullopt;
  try {
    zpl::dotsPerMm(settings.dpi);
  } catch (const zpl::ZplError& e) {
    return e.what();
  }
  if (settings.zplMode == ZplMode::native) return zpl::nativeRefusal(settings);
  return std::nullopt;
}

// Why the logo would make the code unreadable: it covers more than its budget, or the budget
// cannot be judged. None when there is no logo or it is within budget.
std::optional<std::string> logoRefusal(const AppSettings& settings) {
  // Only 2D codes carry a logo.
  const bool twoD = settings.mode == AppMode::combo || is2D(settings.activeSymbology());
  if (!twoD || !(settings.logoSideMm > 0)) return std::nullopt;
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
  const std::string covers =
      "the logo covers " + LogoBudget::percentText(budget.coverage) + " of the symbol";
  if (!budget.allowsLogo())
    return covers + ", but its budget allows no logo, so the code may not scan";
  return covers + ", over its " + LogoBudget::percentText(budget.allowed) +
         " budget (largest safe logo ≈ " + budget.maxSafeText() + " mm), so the code may not scan";
}

namespace {

constexpr std::string_view kOutputOption = "--output";
constexpr std::string_view kForceOption = "--force";
constexpr std::string_view kFormatOption = "--format";
// Whether two paths name the same existing file (same device and inode, links followed).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The files a list run's PDF would be written to that exist already beside `output`
// ("run-0001.pdf", …): a link among them could lead onto an input.
std::vector<std::string> existingParts(const std::string& output) {
  namespace fs = std::filesystem;
  const fs::path path(output);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string stem = path.stem().string() + "-";
  const std::string extension = path.extension().string();
  std::vector<std::string> parts;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(stem) || !name.ends_with(extension)) continue;
    const std::string number =
        name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (number.size() >= 4 && std::all_of(number.begin(), number.end(), ::isdigit))
      parts.push_back((folder / name).string());
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// Throws UsageError, naming both, when writing `output` (or, for a list run's PDF, any of its
// numbered parts) would replace the project file, the logo or the serial list the export reads.
void refuseOverwritingInputs(const Arguments& args, const AppSettings& settings,
                             const std::string& output) {
  if (output == "-") return;
  std::vector<std::pair<std::string, std::string>> inputs;
  if (!args.positionals.empty()) inputs.emplace_back("project file", args.positionals.front());
  if (settings.logoImagePath && !settings.logoImagePath->empty())
    inputs.emplace_back("logo", *settings.logoImagePath);
  if (isListRun(settings) && !settings.serialListPath.empty())
    inputs.emplace_back("serial list", settings.serialListPath);
  // Settled before the output's format is checked: the refusal that names the input is the one
  // that matters, whatever the output's name.
  const std::string formatOption = args.value(kFormatOption);
  const std::optional<OutputFormat> format = formatNamed(
      formatOption.empty() ? std::filesystem::path(output).extension().string() : formatOption);
  std::vector<std::string> outputs = {output};
  if (isListRun(settings) && format == OutputFormat::pdf) outputs = existingParts(output);
  for (const std::string& written : outputs) {
    for (const auto& [what, input] : inputs) {
      if (!sameFile(written, input)) continue;
      throw UsageError("the output " + quotedText(written) + " is the " + what + " " +
                       quotedText(input) + "; writing it would destroy its own input");
    }
  }
}

// Native ZPL: the printer's own commands draw the codes.
int exportNativeZpl(const Workspace& workspace, const std::string& output, Streams& io) {
  const auto fail = [&](const std::string& message) {
    io.err << "kelm export: " << shownText(message) << "\n";
    return kExitNothing;
  };
  try {
    // Written as it is made: a run of a million labels needs the memory of a few.
    ZplOutput sink(output, io.out);
    if (!zpl::writeNativeZpl(workspace.settings, sink))
      return fail(nothingToShow(workspace.settings).value_or("the workspace has nothing to export"));
    sink.commit();
  } catch (const zpl::ZplError& e) {
    return fail(e.what());
  } catch (const EncoderError& e) {
    return fail(e.what());
  } catch (const RenderError& e) {  // a caption character no print face has
    return fail(e.what());
  } catch (const FileError& e) {
    return fail("cannot " + e.action() + " " + quotedText(e.path().string()) + ": " + e.reason());
  } catch (const ExportInterrupted& e) {
    return fail(e.what());
  }
  return kExitOk;
}

// A usage error, an unreadable project, an output the workspace cannot fill or an empty workspace
// is settled before anything is drawn.
int exportFile(const Arguments& args, Streams& io) {
  const std::string output = args.value(kOutputOption);
  if (output.empty()) {
    throw UsageError("-o OUT is required: the .png, .svg, .pdf or .zpl file to write");
  }
  const Workspace workspace = loadWorkspace(args);
  const AppSettings& settings = workspace.settings;
  refuseOverwritingInputs(args, settings, output);
  const OutputFormat format = outputFormat(output, args.value(kFormatOption));
  const ExportRequest request{.output = output, .format = format, .perFile = perFileOf(args)};
  if (output == "-" && format == OutputFormat::pdf && isListRun(settings)) {
    throw UsageError("a serial-list run's sheet is written to numbered files beside OUT; name "
                     "a .pdf file, not standard output");
  }
  const auto refuse = [&](const std::string& reason) {
    writeWarnings(workspace, "kelm export", io.err);
    io.err << "kelm export: " << shownText(reason) << "\n";
    return kExitNothing;
  };
  if (const std::optional<std::string> reason = nothingToExport(settings, format)) {
    return refuse(*reason);
  }
  if (const std::optional<std::string> reason = unexportable(settings, format)) {
    return refuse(*reason);
  }
  if (const std::optional<std::string> reason = zplRefusal(settings, format)) {
    return refuse(*reason);
  }
  const bool native = format == OutputFormat::zpl && settings.zplMode == ZplMode::native;
  if (const auto refusal = logoRefusal(settings);
      refusal && !native && !args.has(kForceOption)) {
    return refuse(*refusal + "; --force exports it anyway");
  }
  // A serialized run's serials are issued in the register before anything is written.
  return recordedRun(args, workspace, "kelm export", output, RecordedAs::exported, io,
                     [&](const Workspace& issued) {
    if (native) {
      writeWarnings(issued, "kelm export", io.err);
      return exportNativeZpl(issued, output, io);
    }
    if (format != OutputFormat::png && format != OutputFormat::zpl)
      return exportVector(issued, request, io);
    return exportDots(issued, request, io);
  });
}

}  // namespace

Command exportCommand() {
  return Command{
      .name = "export",
      .summary = "write the workspace as a PNG, SVG, PDF or ZPL file",
      .usage = "[PROJECT] [--set SECTION.KEY=VALUE]... -o OUT.png|OUT.svg|OUT.pdf|OUT.zpl "
               "[--format png|svg|pdf|zpl] [--force]",
      .description =
          "Writes what the window's \"PNG\", \"SVG\", \"PDF\" or \"ZPL\" button writes, "
          "chosen by the\noutput's extension.\n"
          "  .png  in the combo workspace the combined label, otherwise the single code with its\n"
          "        payload as the caption; in a serialized workspace the run's first item as the log's\n"
          "        first line states it (the combined label in comboSerial), not the sheet. One\n"
          "        pixel is one printer dot; millimetre and inch rulers and a 0.1 mm vernier run\n"
          "        below and to the right, and the resolution is recorded in the file.\n"
          "  .svg  the single code of the 1D and 2D workspaces as a vector drawing with its "
          "caption.\n"
          "  .pdf  the single code at its exact printed size with rulers on a page cut to fit; "
          "in the\n"
          "        serialized workspaces the whole sheet on A4 or US Letter pages. In the combo\n"
          "        workspace the PDF button writes a PNG, so .pdf is refused there.\n"
          "  .zpl  ZPL II for a thermal label printer at 152, 203.2, 300 or 600 DPI: the label at "
          "its\n        outer size in dots (^PW, ^LL), rulers left out; a serialized run gives one "
          "label\n        an item in the log's order. zpl.mode=graphic (the default) sends the "
          "PNG's dots as\n        a compressed graphic field; zpl.mode=native uses the printer's "
          "own barcode\n        commands and font (no logo).\n"
          "Any other extension is refused (exit 2) unless --format names the format; --format\n"
          "and an extension that disagree are refused too. OUT is used as given and replaced "
          "only once\nthe new file is complete; only regular files are replaced. \"-o -\" "
          "writes to standard output:\nthe PNG, or the format --format names.\n\nA logo file that cannot be read is left out with a warning. A "
          "logo over its error-correction\nbudget may make the code unreadable, so it is refused "
          "unless --force is given.\n\nThe sheet of a serial-list run (serialization.source=list) "
          "goes to numbered files beside\nOUT: run.pdf gives run-0001.pdf, run-0002.pdf, … of at "
          "most --per-file items each, every\none a complete sheet written atomically.",
      .options = {setOptionSpec(),
                  {.name = kOutputOption,
                   .shortName = "-o",
                   .takesValue = true,
                   .help = "the .png, .svg, .pdf or .zpl file to write (required); - for "
                           "standard output"},
                  {.name = kFormatOption,
                   .takesValue = true,
                   .help = "png, svg, pdf or zpl: the format to write, whatever OUT's name "
                           "(needed for -o - but a PNG)"},
                  {.name = kForceOption, .help = "export a logo over its budget anyway"},
                  perFileOptionSpec("items a PDF of a serial-list run holds at most (default "
                                    "5000)"),
                  registerOptionSpec(), reprintOptionSpec()},
      .maxPositionals = 1,
      .run = [](const Arguments& args, Streams& io) { return exportFile(args, io); },
  };
}

}  // namespace kelm::cli
