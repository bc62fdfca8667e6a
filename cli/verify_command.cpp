#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "exit_codes.h"
#include "verify/verify_error.h"
#include "verify/verify_outcome.h"
#include "verify/verify_report_pdf.h"
#include "verify_output.h"
#include "workspace_loader.h"

namespace kelm::cli {
namespace {

bool isProjectFile(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return extension == ".kelm" || extension == ".json";
}

int runVerify(const Arguments& args, Streams& io) {
  std::vector<std::string> files;
  std::optional<std::string> project;
  for (const std::string& positional : args.positionals) {
    if (isProjectFile(positional)) {
      if (project) throw UsageError("give one project, not " + quotedText(*project) + " and " + quotedText(positional));
      project = positional;
    } else {
      files.push_back(positional);
    }
  }
  if (files.empty()) throw UsageError("name the files to verify: scans (PNG, TIFF, JPEG), PDFs or ZPL");
  const bool hasLog = args.has("--log");
  if (hasLog && (project || args.has(kSetOption))) {
    throw UsageError("--log and a design are two answers to what was printed; give one");
  }
  VerifyOptions options;
  if (args.has("--dpi")) {
    const std::string text = args.value("--dpi");
    char* end = nullptr;
    const double dpi = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(dpi >= 50 && dpi <= 4800)) {
      throw UsageError("--dpi takes a resolution of 50 to 4800, not " + quotedText(text));
    }
    options.dpi = dpi;
  }
  options.grade = !args.has("--no-grade");
  std::vector<ExpectedSymbol> expected;
  std::string expectedFrom;
  const bool against = hasLog || project || args.has(kSetOption);
  try {
    if (hasLog) {
      std::ifstream log(args.value("--log"), std::ios::binary);
      if (!log) throw UsageError("cannot open the log " + quotedText(args.value("--log")));
      expected = expectedFromLog(log);
      expectedFrom = args.value("--log");
    } else if (against) {
      Arguments design = args;
      design.positionals.clear();
      if (project) design.positionals.push_back(*project);
      const Workspace workspace = loadWorkspace(design);
      writeWarnings(workspace, "kelm verify", io.err);
      expected = expectedFromDesign(workspace.settings);
      expectedFrom = project.value_or("the design given with --set");
      // ZPL holds dots; the design says how large they are.
      if (!options.dpi && std::any_of(files.begin(), files.end(), [](const std::string& f) {
            return f.ends_with(".zpl") || f.ends_with(".ZPL");
          })) {
        options.dpi = workspace.settings.dpi;
      }
    }
    double smallest = 0;
    for (const ExpectedSymbol& symbol : expected) {
      if (symbol.xDimensionMm > 0 && (smallest == 0 || symbol.xDimensionMm < smallest)) smallest = symbol.xDimensionMm;
    }
    if (smallest > 0) options.smallestModuleMm = smallest;
    VerifyOutcome outcome =
        verifyOutcome(files, verifyFiles(files, options), expectedFrom, std::move(expected), against);
    if (args.has("--report")) writeVerifyReport(outcome, args.value("--report"));
    if (args.has("--json")) {
      writeVerifyJson(outcome, io.out);
    } else {
      writeVerifyText(outcome, io.out);
    }
    return outcome.passes() ? kExitOk : kExitNothing;
  } catch (const VerifyError& e) {
    io.err << "kelm verify: " << shownText(e.what()) << "\n";
    return kExitUsage;
  }
}

}  // namespace

Command verifyCommand() {
  return Command{
      .name = "verify",
      .summary = "find, reconcile, measure and grade every code in scans, PDFs and ZPL",
      .usage = "FILE... [PROJECT [--set SECTION.KEY=VALUE]... | --log RUN.csv] [--dpi N] [--json] "
               "[--report REPORT.pdf]",
      .description =
          "Reads PNG, TIFF and JPEG images (at the resolution the file records, or --dpi), PDFs\n"
          "(each page rendered so the smallest module spans 8 pixels) and ZPL graphic fields, and\n"
          "finds every code on every page. Against a project (its items exactly as 'kelm log' lists\n"
          "them) or a reconciliation log ('kelm log --csv'), every expected symbol must be found\n"
          "exactly once with its exact payload (GS1 data AI by AI, with its symbology identifier);\n"
          "missing, duplicated, differing, unexpected and unreadable codes are listed with their\n"
          "page and position. Each code's X-dimension and quiet zones are measured, and it is\n"
          "graded in the manner of ISO/IEC 15416 (linear) or 15415 (2D). A grade from pixels does\n"
          "not replace a calibrated verifier's aperture, illumination and reflectance calibration.\n"
          "Exits 0 when everything reconciles (without a project or log: codes were read and none\n"
          "was unreadable), 1 when it does not, 2 for usage errors and unreadable files.",
      .options = {setOptionSpec(),
                  {.name = "--log", .takesValue = true, .help = "the reconciliation log (kelm log --csv) to hold the codes against"},
                  {.name = "--dpi", .takesValue = true, .help = "the resolution of the images and ZPL dots (default: the file's own)"},
                  {.name = "--json", .help = "print one JSON object instead of the table"},
                  {.name = "--report", .takesValue = true, .help = "also write a PDF report: a page a code, a summary first"},
                  {.name = "--no-grade", .help = "find, reconcile and measure without grading"}},
      .maxPositionals = 100000,
      .run = runVerify,
  };
}

}  // namespace kelm::cli
